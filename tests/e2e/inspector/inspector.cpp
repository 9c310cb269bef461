// The end-to-end tests' eyes and hands inside the Wine session.
//
// X shows a window's place and pixels, but not what Windows knows of it: its class, its
// extended styles, its child controls and their texts, a check box's state. Run under Wine in
// the same prefix and on the same display as quorvel.exe, this program asks Windows itself and
// prints what it finds, one record a line, for the harness to parse:
//
//   <kind>\t<key>=<value>\t<key>=<value>...
//
// Values are UTF-8 with backslash, tab and line breaks escaped as \\, \t, \n and \r. Rectangles
// are "left,top,right,bottom" in screen pixels; handles and flags are hexadecimal.
//
//   inspector windows                 visible top-level windows ("window" records)
//   inspector children HWND           HWND's child controls, in Z order ("control" records)
//   inspector click HWND              presses the button HWND (BM_CLICK) and waits for it
//   inspector post HWND MSG [WP [LP]] posts a message (a number, or WM_CLOSE)
//   inspector send HWND MSG [WP [LP]] sends a message as the system does and waits for the reply
//                                     (a minute at most): a "reply" record, with result=LRESULT,
//                                     or timedout=1, or failed=the error code
//   inspector move HWND X Y           moves a top-level window's outer corner to (X, Y) without
//                                     activating it or changing its place in the Z order
//   inspector size HWND W H           gives a window (a control too) the size W x H, keeping its
//                                     place, without activating it
//   inspector screen                  the screen's size, the work area, the button face's colour
//                                     (RRGGBB), whether a visual theme is active and the
//                                     resolution in pixels per inch ("screen" record)
//   inspector resources PID           what Windows counts for the process PID (Windows' process
//                                     id, as in "window" records): its GDI and USER objects
//                                     (GetGuiResources), its open handles and its threads (the
//                                     system's lists); a "resources" record with only the counts
//                                     that the system reports (gdi=, user=, handles=, threads=)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>
#include <winternl.h>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}

std::string Escaped(const std::string& value) {
    std::string result;
    for (const char c : value) {
        switch (c) {
        case '\\':
            result += "\\\\";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        default:
            result += c;
        }
    }
    return result;
}

std::string Hex(std::uintptr_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(value));
    return text;
}

// Under Wine, SetWindowPos from a program unaware of the resolution is mapped from 96 pixels per
// inch to the target window's resolution, while GetWindowRect reports the window unmapped. Aware
// of the resolution (per monitor), the inspector gives and reads screen pixels alike, at any
// resolution. Looked up by name, as systems before Windows 10 lack it.
void AwareOfTheResolution() {
    using SetContextProc = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const auto setContext = reinterpret_cast<SetContextProc>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (setContext != nullptr) {
        setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    }
}

// uxtheme's IsThemeActive, looked up by name so that the inspector needs no import library for it.
bool ThemeActive() {
    using IsThemeActiveProc = BOOL(WINAPI*)();
    const HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
    const auto isThemeActive = reinterpret_cast<IsThemeActiveProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(uxtheme, "IsThemeActive")));
    return isThemeActive != nullptr && isThemeActive() != FALSE;
}

std::string ColourText(COLORREF colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

std::string HandleText(HWND hwnd) {
    return Hex(reinterpret_cast<std::uintptr_t>(hwnd));
}

std::wstring WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

std::wstring ClassName(HWND hwnd) {
    wchar_t name[256];
    const int length = GetClassNameW(hwnd, name, 256);
    return std::wstring(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

RECT ClientRectOnScreen(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// One output record, written when complete so that a record is never split by a failure.
class Record {
  public:
    explicit Record(const char* kind) : FLine(kind) {}
    Record& Field(const char* key, const std::string& value) {
        FLine += '\t';
        FLine += key;
        FLine += '=';
        FLine += Escaped(value);
        return *this;
    }
    Record& Field(const char* key, long value) { return Field(key, std::to_string(value)); }
    Record& Flag(const char* key, bool value) { return Field(key, value ? "1" : "0"); }
    void Print() const {
        const std::string line = FLine + '\n';
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()),
                  &written, nullptr);
    }

  private:
    std::string FLine;
};

// Wine keeps the X window of each top-level window in this property; with it the harness
// matches a window that X shows with the one that Windows knows.
std::uintptr_t XWindowOf(HWND hwnd) {
    return reinterpret_cast<std::uintptr_t>(GetPropA(hwnd, "__wine_x11_whole_window"));
}

BOOL CALLBACK PrintTopLevelWindow(HWND hwnd, LPARAM) {
    if (!IsWindowVisible(hwnd)) {
        return TRUE;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    Record("window")
        .Field("hwnd", HandleText(hwnd))
        .Field("pid", static_cast<long>(pid))
        .Field("class", Utf8(ClassName(hwnd)))
        .Field("title", Utf8(WindowText(hwnd)))
        .Field("rect", RectText(rect))
        .Field("client", RectText(ClientRectOnScreen(hwnd)))
        .Field("exstyle", Hex(exStyle))
        .Flag("topmost", (exStyle & WS_EX_TOPMOST) != 0)
        .Flag("layered", (exStyle & WS_EX_LAYERED) != 0)
        .Flag("toolwindow", (exStyle & WS_EX_TOOLWINDOW) != 0)
        .Field("xid", Hex(XWindowOf(hwnd)))
        .Field("owner", HandleText(GetWindow(hwnd, GW_OWNER)))
        .Print();
    return TRUE;
}

bool IsCheckBox(HWND hwnd) {
    if (ClassName(hwnd) != L"Button") {
        return false;
    }
    const auto type = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

BOOL CALLBACK PrintChildControl(HWND hwnd, LPARAM) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    Record record("control");
    record.Field("hwnd", HandleText(hwnd))
        .Field("parent", HandleText(GetParent(hwnd)))
        .Field("class", Utf8(ClassName(hwnd)))
        .Field("text", Utf8(WindowText(hwnd)))
        .Field("rect", RectText(rect))
        .Flag("visible", IsWindowVisible(hwnd) != FALSE)
        .Flag("enabled", IsWindowEnabled(hwnd) != FALSE);
    if (IsCheckBox(hwnd)) {
        const LRESULT state = SendMessageW(hwnd, BM_GETCHECK, 0, 0);
        record.Field("checked", static_cast<long>(state));
    }
    record.Print();
    return TRUE;
}

bool ParseNumber(const char* text, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 0);
    return end != text && *end == '\0';
}

bool ParseWindow(const char* text, HWND& hwnd) {
    unsigned long value = 0;
    if (!ParseNumber(text, value)) {
        return false;
    }
    hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
    return IsWindow(hwnd) != FALSE;
}

bool ParseMessage(const char* text, UINT& message) {
    if (std::strcmp(text, "WM_CLOSE") == 0) {
        message = WM_CLOSE;
        return true;
    }
    unsigned long value = 0;
    if (!ParseNumber(text, value)) {
        return false;
    }
    message = static_cast<UINT>(value);
    return true;
}

int Fail(const char* what, const char* argument) {
    std::fprintf(stderr, "inspector: %s: %s\n", what, argument);
    return 1;
}

int Usage() {
    std::fputs("usage: inspector windows | children HWND | click HWND | post HWND MSG [WP [LP]] "
               "| send HWND MSG [WP [LP]] | move HWND X Y | size HWND W H | screen "
               "| resources PID\n",
               stderr);
    return 2;
}

// The message, wParam and lParam of "send" and "post": MSG [WP [LP]] from argv[3] on.
bool ParseMessageArguments(int argc, char** argv, UINT& message, unsigned long& wParam,
                           unsigned long& lParam) {
    return ParseMessage(argv[3], message) && (argc <= 4 || ParseNumber(argv[4], wParam)) &&
           (argc <= 5 || ParseNumber(argv[5], lParam));
}

// Sent, not posted: the sender waits, as the system does for WM_QUERYENDSESSION, and the reply
// is what the window procedure returned.
int Send(HWND hwnd, int argc, char** argv) {
    UINT message = 0;
    unsigned long wParam = 0;
    unsigned long lParam = 0;
    if (!ParseMessageArguments(argc, argv, message, wParam, lParam)) {
        return Usage();
    }
    DWORD_PTR result = 0;
    SetLastError(0);
    Record reply("reply");
    if (SendMessageTimeoutW(hwnd, message, wParam, static_cast<LPARAM>(lParam), SMTO_NORMAL, 60000,
                            &result)) {
        reply.Field("result", static_cast<long>(static_cast<LRESULT>(result)));
    } else if (GetLastError() == ERROR_TIMEOUT) {
        reply.Flag("timedout", true);
    } else {
        reply.Field("failed", static_cast<long>(GetLastError()));
    }
    reply.Print();
    return 0;
}

int Move(HWND hwnd, const char* xText, const char* yText) {
    char* end = nullptr;
    const long x = std::strtol(xText, &end, 10);
    if (end == xText || *end != '\0') {
        return Usage();
    }
    const long y = std::strtol(yText, &end, 10);
    if (end == yText || *end != '\0') {
        return Usage();
    }
    if (!SetWindowPos(hwnd, nullptr, static_cast<int>(x), static_cast<int>(y), 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
        return Fail("SetWindowPos failed for", "the window");
    }
    return 0;
}

int Size(HWND hwnd, const char* widthText, const char* heightText) {
    unsigned long width = 0;
    unsigned long height = 0;
    if (!ParseNumber(widthText, width) || !ParseNumber(heightText, height)) {
        return Usage();
    }
    if (!SetWindowPos(hwnd, nullptr, 0, 0, static_cast<int>(width), static_cast<int>(height),
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)) {
        return Fail("SetWindowPos failed for", "the window");
    }
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    if (static_cast<unsigned long>(rect.right - rect.left) != width ||
        static_cast<unsigned long>(rect.bottom - rect.top) != height) {
        return Fail("the window took another size", RectText(rect).c_str());
    }
    return 0;
}

// What the system lists of one process: the handles that it holds (from the list of every open
// handle, SystemHandleInformation) and its threads (from the process list). The process list's
// own handle count is no use here: Wine gives the size of the process's handle table there,
// which grows in steps and never shrinks.
struct HandleEntry {
    ULONG OwnerPid;
    BYTE ObjectType;
    BYTE Flags;
    USHORT Value;
    PVOID Object;
    ACCESS_MASK Access;
};

struct HandleList {
    ULONG Count;
    HandleEntry Handles[1];
};

constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
constexpr SYSTEM_INFORMATION_CLASS kSystemHandleInformation =
    static_cast<SYSTEM_INFORMATION_CLASS>(16);

// The whole answer to a query of the system, in a buffer grown until it fits.
bool QuerySystem(SYSTEM_INFORMATION_CLASS kind, std::vector<unsigned char>& buffer) {
    buffer.resize(1 << 16);
    for (;;) {
        ULONG needed = 0;
        const NTSTATUS status = NtQuerySystemInformation(
            kind, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status != kInfoLengthMismatch) {
            return status == 0;
        }
        buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed));
    }
}

bool HandlesOf(DWORD pid, ULONG& handles) {
    std::vector<unsigned char> buffer;
    if (!QuerySystem(kSystemHandleInformation, buffer)) {
        return false;
    }
    const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
    handles = 0;
    for (ULONG i = 0; i < list->Count; ++i) {
        handles += list->Handles[i].OwnerPid == pid ? 1 : 0;
    }
    return true;
}

bool ThreadsOf(DWORD pid, ULONG& threads) {
    std::vector<unsigned char> buffer;
    if (!QuerySystem(SystemProcessInformation, buffer)) {
        return false;
    }
    for (std::size_t offset = 0;;) {
        const auto* entry = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(&buffer[offset]);
        if (reinterpret_cast<std::uintptr_t>(entry->UniqueProcessId) == pid) {
            threads = entry->NumberOfThreads;
            return true;
        }
        if (entry->NextEntryOffset == 0) {
            return false;
        }
        offset += entry->NextEntryOffset;
    }
}

// Each count goes into the record only when the system reports it: where a call is not
// implemented it fails (GetGuiResources returns 0 and sets the last error), and no figure is
// printed in place of one that is not there.
int Resources(const char* pidText) {
    unsigned long pid = 0;
    if (!ParseNumber(pidText, pid)) {
        return Usage();
    }
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        return Fail("cannot open the process", pidText);
    }
    Record record("resources");
    record.Field("pid", static_cast<long>(pid));
    const struct {
        const char* Key;
        DWORD Flags;
    } objects[] = {{"gdi", GR_GDIOBJECTS}, {"user", GR_USEROBJECTS}};
    for (const auto& kind : objects) {
        SetLastError(0);
        const DWORD count = GetGuiResources(process, kind.Flags);
        if (count != 0 || GetLastError() == 0) {
            record.Field(kind.Key, static_cast<long>(count));
        }
    }
    CloseHandle(process);
    ULONG handles = 0;
    if (HandlesOf(pid, handles)) {
        record.Field("handles", static_cast<long>(handles));
    }
    ULONG threads = 0;
    if (ThreadsOf(pid, threads)) {
        record.Field("threads", static_cast<long>(threads));
    }
    record.Print();
    return 0;
}

int Run(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    AwareOfTheResolution();
    const std::string command = argv[1];
    if (command == "windows" && argc == 2) {
        EnumWindows(PrintTopLevelWindow, 0);
        return 0;
    }
    if (command == "screen" && argc == 2) {
        RECT workArea{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
        const HDC screen = GetDC(nullptr);
        const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        Record("screen")
            .Field("width", GetSystemMetrics(SM_CXSCREEN))
            .Field("height", GetSystemMetrics(SM_CYSCREEN))
            .Field("workarea", RectText(workArea))
            .Field("buttonface", ColourText(GetSysColor(COLOR_BTNFACE)))
            .Flag("themed", ThemeActive())
            .Field("dpi", pixelsPerInch)
            .Print();
        return 0;
    }
    if (command == "resources" && argc == 3) {
        return Resources(argv[2]);
    }
    if (argc < 3 || (command != "children" && command != "click" && command != "post" &&
                     command != "send" && command != "move" && command != "size")) {
        return Usage();
    }
    HWND hwnd = nullptr;
    if (!ParseWindow(argv[2], hwnd)) {
        return Fail("no such window", argv[2]);
    }
    if (command == "children" && argc == 3) {
        EnumChildWindows(hwnd, PrintChildControl, 0);
        return 0;
    }
    if (command == "click" && argc == 3) {
        SendMessageW(hwnd, BM_CLICK, 0, 0);
        return 0;
    }
    if (command == "post" && argc >= 4 && argc <= 6) {
        UINT message = 0;
        unsigned long wParam = 0;
        unsigned long lParam = 0;
        if (!ParseMessageArguments(argc, argv, message, wParam, lParam)) {
            return Usage();
        }
        if (!PostMessageW(hwnd, message, wParam, static_cast<LPARAM>(lParam))) {
            return Fail("PostMessage failed for", argv[2]);
        }
        return 0;
    }
    if (command == "send" && argc >= 4 && argc <= 6) {
        return Send(hwnd, argc, argv);
    }
    if (command == "move" && argc == 5) {
        return Move(hwnd, argv[3], argv[4]);
    }
    if (command == "size" && argc == 5) {
        return Size(hwnd, argv[3], argv[4]);
    }
    return Usage();
}

} // namespace

int main(int argc, char** argv) {
    return Run(argc, argv);
}
