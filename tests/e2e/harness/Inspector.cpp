/*
 * Runs the inspector program under Wine and turns the text it prints into structures. Each output
 * line is a record: a kind, then tab-separated key=value fields with escaped values. The
 * Inspector's methods run one command to its end and take the records of the kind they want, while
 * SentMessage and ResourceQuery start the process in their constructors, let it write to an
 * OutputFile and parse that once it has exited. A field that a record must have but lacks raises a
 * HarnessError; optional ones are looked up first.
 */
#include "Inspector.h"

#include "Programs.h"

#include <iomanip>
#include <map>
#include <sstream>

namespace e2e {

namespace {

using Fields = std::map<std::string, std::string>;

struct Line {
    std::string Kind;
    Fields Values;
};

// Undoes the escapes \t, \n and \r; any other escaped character stands for itself, so a doubled
// backslash gives one. A single backslash at the very end is kept as it is.
std::string Unescaped(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const char next = text[++i];
        result += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return result;
}

// Splits at the tabs before undoing the escapes, so a tab inside a window title, written as an
// escape, cannot break its field apart.
std::vector<Line> ParseLines(const std::string& output) {
    std::vector<Line> lines;
    std::istringstream in(output);
    std::string text;
    while (std::getline(in, text)) {
        // getline leaves the carriage return of a Windows line end, which would otherwise become
        // part of the last field's value.
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        if (text.empty()) {
            continue;
        }
        std::istringstream parts(text);
        Line line;
        std::getline(parts, line.Kind, '\t');
        std::string field;
        while (std::getline(parts, field, '\t')) {
            // Only the first equals sign separates, so the title "a=b" arrives whole from
            // title=a=b. A part without one is passed over.
            const std::size_t equals = field.find('=');
            if (equals != std::string::npos) {
                line.Values[field.substr(0, equals)] = Unescaped(field.substr(equals + 1));
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

const std::string& Get(const Fields& fields, const std::string& key) {
    const auto it = fields.find(key);
    if (it == fields.end()) {
        throw HarnessError("the inspector's record has no field " + key);
    }
    return it->second;
}

// Base 0 lets the text choose its own base: "0x1f" and "31" both give 31.
unsigned long Number(const Fields& fields, const std::string& key) {
    return std::stoul(Get(fields, key), nullptr, 0);
}

long Signed(const Fields& fields, const std::string& key) {
    return std::stol(Get(fields, key), nullptr, 0);
}

// Anything but "1" counts as false, but a missing field still throws through Get.
bool Flag(const Fields& fields, const std::string& key) {
    return Get(fields, key) == "1";
}

// "left,top,right,bottom"
Rect RectField(const Fields& fields, const std::string& key) {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    char comma = 0;
    std::istringstream in(Get(fields, key));
    if (!(in >> left >> comma >> top >> comma >> right >> comma >> bottom)) {
        throw HarnessError("the inspector's field " + key + " is not a rectangle");
    }
    // The record holds edges, a Rect holds sizes: "10,20,110,70" becomes a rectangle at 10, 20
    // that is 100 wide and 50 high.
    return {left, top, right - left, bottom - top};
}

// Serves both the printed descriptions and the window handles passed to the inspector as
// arguments.
std::string HexText(std::uint32_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

} // namespace

std::ostream& operator<<(std::ostream& out, const WinWindow& window) {
    return out << "window " << HexText(window.Handle) << " class \"" << window.Class
               << "\" title \"" << window.Title << "\" at " << window.Outer << " client "
               << window.Client << " exstyle " << HexText(window.ExStyle) << " owner "
               << HexText(window.Owner);
}

std::ostream& operator<<(std::ostream& out, const WinControl& control) {
    out << "control " << HexText(control.Handle) << " class \"" << control.Class << "\" text \""
        << control.Text << "\" at " << control.Outer;
    if (control.Checked) {
        out << " checked " << *control.Checked;
    }
    return out;
}

// Keeps a reference to the desktop, which must therefore outlive the Inspector.
Inspector::Inspector(const Desktop& desktop) : FDesktop(desktop), FExe(InspectorExe()) {}

// Every command of the class goes through here, so a non-zero exit code turns into a HarnessError
// with the arguments and the inspector's error output. Commands that print nothing of interest
// rely on that check alone.
std::string Inspector::Run(const std::vector<std::string>& args) const {
    const CommandResult result = FDesktop.RunWine(FExe, args, Deadline(kStartWait));
    if (result.ExitCode != 0) {
        std::string line;
        for (const auto& arg : args) {
            line += " " + arg;
        }
        throw HarnessError("inspector" + line + " ended with " + std::to_string(result.ExitCode) +
                           ": " + result.Stderr);
    }
    return result.Stdout;
}

std::vector<WinWindow> Inspector::Windows() const {
    std::vector<WinWindow> windows;
    for (const auto& line : ParseLines(Run({"windows"}))) {
        // Records of other kinds are skipped, so the result keeps the order of the window records
        // as printed.
        if (line.Kind != "window") {
            continue;
        }
        const Fields& f = line.Values;
        WinWindow w;
        w.Handle = static_cast<Hwnd>(Number(f, "hwnd"));
        w.Pid = Signed(f, "pid");
        w.Class = Get(f, "class");
        w.Title = Get(f, "title");
        w.Outer = RectField(f, "rect");
        w.Client = RectField(f, "client");
        w.ExStyle = static_cast<std::uint32_t>(Number(f, "exstyle"));
        w.Topmost = Flag(f, "topmost");
        w.Layered = Flag(f, "layered");
        w.ToolWindow = Flag(f, "toolwindow");
        w.XWindowId = Number(f, "xid");
        w.Owner = static_cast<Hwnd>(Number(f, "owner"));
        windows.push_back(std::move(w));
    }
    return windows;
}

std::vector<WinControl> Inspector::Controls(Hwnd window) const {
    std::vector<WinControl> controls;
    for (const auto& line : ParseLines(Run({"children", HexText(window)}))) {
        if (line.Kind != "control") {
            continue;
        }
        const Fields& f = line.Values;
        WinControl c;
        c.Handle = static_cast<Hwnd>(Number(f, "hwnd"));
        c.Parent = static_cast<Hwnd>(Number(f, "parent"));
        c.Class = Get(f, "class");
        c.Text = Get(f, "text");
        c.Outer = RectField(f, "rect");
        c.Visible = Flag(f, "visible");
        c.Enabled = Flag(f, "enabled");
        // The field is there only for controls that have a check state; leaving the optional empty
        // keeps "not checkable" apart from "unchecked", which is 0.
        if (f.contains("checked")) {
            c.Checked = static_cast<int>(Signed(f, "checked"));
        }
        controls.push_back(std::move(c));
    }
    return controls;
}

// Takes the first screen record and ignores what follows it.
WinScreen Inspector::Screen() const {
    for (const auto& line : ParseLines(Run({"screen"}))) {
        if (line.Kind == "screen") {
            // These values fill WinScreen by position, so their order must match its members. The
            // button colour is parsed as hexadecimal whether or not it has a 0x prefix.
            return {static_cast<int>(Signed(line.Values, "width")),
                    static_cast<int>(Signed(line.Values, "height")),
                    RectField(line.Values, "workarea"),
                    Rgb::FromHex(static_cast<std::uint32_t>(
                        std::stoul(Get(line.Values, "buttonface"), nullptr, 16))),
                    Flag(line.Values, "themed"),
                    static_cast<int>(Signed(line.Values, "dpi"))};
        }
    }
    throw HarnessError("the inspector printed no screen record");
}

void Inspector::Click(Hwnd button) const {
    Run({"click", HexText(button)});
}

// The numbers go out in decimal and only the window's handle in hexadecimal; kClose, for example,
// is sent as "16".
void Inspector::Post(Hwnd window, std::uint32_t message, std::uint32_t wParam,
                     std::uint32_t lParam) const {
    Run({"post", HexText(window), std::to_string(message), std::to_string(wParam),
         std::to_string(lParam)});
}

void Inspector::Move(Hwnd window, int x, int y) const {
    Run({"move", HexText(window), std::to_string(x), std::to_string(y)});
}

void Inspector::Resize(Hwnd window, int width, int height) const {
    Run({"size", HexText(window), std::to_string(width), std::to_string(height)});
}

// The sender writes into FOutput, which must exist before the process starts; that holds because
// FOutput is declared ahead of FSender. The constructor does not wait for the reply.
SentMessage::SentMessage(const Desktop& desktop, Hwnd window, std::uint32_t message,
                         std::uint32_t wParam, std::uint32_t lParam)
    : FSender(desktop.StartWine(InspectorExe(),
                                {"send", HexText(window), std::to_string(message),
                                 std::to_string(wParam), std::to_string(lParam)},
                                Process::Options{.Stdout = FOutput.Fd()})) {}

std::optional<SentMessage::Reply> SentMessage::WaitForReply(const Deadline& deadline) {
    const auto exitCode = FSender.WaitForExit(deadline);
    if (!exitCode) {
        return std::nullopt;
    }
    // The output is parsed only after the exit, when the reply can no longer be half written. The
    // record decides the outcome; the exit code only appears in the error below.
    for (const auto& line : ParseLines(FOutput.Contents())) {
        if (line.Kind != "reply") {
            continue;
        }
        Reply reply;
        if (line.Values.contains("result")) {
            reply.Result = Signed(line.Values, "result");
        }
        if (line.Values.contains("failed")) {
            reply.Failure = Signed(line.Values, "failed");
        }
        // The inspector giving up by itself is an error, unlike a passed deadline, which returns
        // nothing.
        if (line.Values.contains("timedout")) {
            throw HarnessError("the inspector's message got no reply within its own time limit");
        }
        return reply;
    }
    throw HarnessError("the inspector that sent a message ended with " + std::to_string(*exitCode) +
                       " and printed no reply");
}

// Both output files are declared before FReader, so their descriptors are open when the process
// starts.
ResourceQuery::ResourceQuery(const Desktop& desktop, long windowsPid)
    : FReader(desktop.StartWine(InspectorExe(), {"resources", std::to_string(windowsPid)},
                                Process::Options{.Stdout = FOutput.Fd(), .Stderr = FErrors.Fd()})) {
}

std::optional<WinResources> ResourceQuery::WaitForResult(const Deadline& deadline) {
    const auto exitCode = FReader.WaitForExit(deadline);
    if (!exitCode) {
        return std::nullopt;
    }
    for (const auto& line : ParseLines(FOutput.Contents())) {
        if (line.Kind != "resources") {
            continue;
        }
        // A count that the system does not report stays empty instead of becoming 0, which would
        // look like a real measurement.
        const auto count = [&](const char* key) -> std::optional<long> {
            if (!line.Values.contains(key)) {
                return std::nullopt;
            }
            return Signed(line.Values, key);
        };
        // Filled by position, in the order of WinResources' members.
        return WinResources{count("gdi"), count("user"), count("handles"), count("threads")};
    }
    throw HarnessError("inspector resources ended with " + std::to_string(*exitCode) +
                       " and printed no counts: " + FErrors.Contents());
}

} // namespace e2e
