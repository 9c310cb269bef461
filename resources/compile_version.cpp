// Compiles the VERSIONINFO resource of version.rc into the version structure that windres puts
// into quorvel.exe (VS_VERSIONINFO in the 32-bit form, texts in UTF-16), byte for byte, on a
// build machine without MinGW: the native Linux program carries these bytes in a section of its
// own, so that its "?" reads the same version as the exe's. version.rc stays the one source of
// the texts; a native unit test compares the output with what windres makes of the same file.
//
// Only the part of the resource language that version.rc uses is understood, and anything else
// stops the build with the line it stands on rather than be guessed at:
//  - the preprocessor's #include of a system header (passed over: the few constants of winver.h
//    that version.rc names are known here), #if with defined(), !, && and ||, #ifdef,
//    #ifndef, #else, #endif and #error, with the macros given as -D on the command line, as
//    windres is given them;
//  - LANGUAGE (the data does not hold it), and one VERSIONINFO with every statement of its fixed
//    part, a "StringFileInfo" block of string tables holding VALUE "key", "text", and a
//    "VarFileInfo" block holding VALUE "key", then pairs of 16-bit numbers.
// Texts are UTF-8, as windres reads the file with --codepage=65001.
//
// Usage: compile_version [-DNAME[=NUMBER]]... RC_FILE OUTPUT_FILE
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Macros = std::map<std::string, std::uint32_t, std::less<>>;

// An error at a line of the input, or at none (line 0).
struct Error : std::runtime_error {
    Error(int line, const std::string& what) : std::runtime_error(what), Line(line) {}
    int Line;
};

// The constants of winver.h that version.rc names.
const Macros WinverConstants = {
    {"VS_VERSION_INFO", 1}, {"VS_FFI_FILEFLAGSMASK", 0x3F}, {"VOS__WINDOWS32", 4}, {"VFT_APP", 1},
    {"VFT2_UNKNOWN", 0},
};

// The ASCII ranges are tested by hand, so the answer does not hang on the locale, and a byte of a
// UTF-8 sequence outside a string is no part of a name: Tokenize stops on it.
bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentChar(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

// The line without its // comment, which may not start inside a string.
std::string WithoutComment(const std::string& line) {
    // Starts false on each line because Tokenize accepts no string that runs over a line's end. In
    // VALUE "a//b" // note, the first pair of slashes is passed over and the text is cut at the
    // second.
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            inString = !inString;
        else if (!inString && line.compare(i, 2, "//") == 0)
            return line.substr(0, i);
    }
    return line;
}

std::string_view Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    // A blank line has no first character to keep; without this return, substr would be called
    // with npos and throw.
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A number as C writes it: decimal, or hexadecimal after 0x, with an optional L suffix.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
    // The suffix goes before the prefix is looked at, so 0x3FL becomes 0x3F and then 3F. A lone L
    // leaves nothing and is refused below.
    if (!text.empty() && (text.back() == 'L' || text.back() == 'l'))
        text.remove_suffix(1);
    int base = 10;
    // The size test leaves a bare 0x as decimal, where the x is no digit and the number is
    // refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Tested after each digit, not at the end: value is then below 2^32 before the next
        // multiplication, so the 64-bit sum cannot wrap, however many digits there are.
        if (value > 0xFFFFFFFF)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// --- The preprocessor ---------------------------------------------------------------------

struct SourceLine {
    int Number;
    std::string Text;
};

// The expression of an #if: defined NAME or defined(NAME), !, &&, || and parentheses.
class Condition {
  public:
    // Keeps a view of the text and a reference to the macros, not copies, so both must outlive the
    // object. Preprocess uses it as a temporary within one expression.
    Condition(std::string_view text, const Macros& macros, int line)
        : FText(text), FMacros(macros), FLine(line) {}

    // Or reads as far as the grammar goes, and anything left over is an error: defined(A)
    // defined(B) stops here at the second defined. An empty token can only mean the end, since
    // Next takes at least one character otherwise.
    bool Evaluate() {
        const bool value = Or();
        if (!Next().empty())
            Fail();
        return value;
    }

  private:
    // Cuts one token: a name, && or ||, or else a single character. A lone & or a digit thus comes
    // out as a token that no rule accepts, so #if 1 ends in Fail rather than being given a value.
    std::string_view Next() {
        while (FAt < FText.size() && (FText[FAt] == ' ' || FText[FAt] == '\t'))
            ++FAt;
        if (FAt == FText.size())
            return {};
        std::size_t end = FAt + 1;
        if (IsIdentStart(FText[FAt])) {
            while (end < FText.size() && IsIdentChar(FText[end]))
                ++end;
        } else if (FText.compare(FAt, 2, "&&") == 0 || FText.compare(FAt, 2, "||") == 0) {
            end = FAt + 2;
        }
        const std::string_view token = FText.substr(FAt, end - FAt);
        FAt = end;
        return token;
    }

    // Reads a token and puts the position back, which lets Or and And stop at an operator that
    // belongs to their caller.
    std::string_view Peek() {
        const std::size_t at = FAt;
        const std::string_view token = Next();
        FAt = at;
        return token;
    }

    bool Or() {
        bool value = And();
        while (Peek() == "||") {
            Next();
            // The call stands on the left so that it runs even when value is already true. Written
            // the other way round, defined(A) || defined(B) with A defined would skip the right
            // side, leave its tokens unread and make Evaluate fail.
            value = And() || value;
        }
        return value;
    }

    // Sits between Or and Unary, which gives && its tighter binding: A || B && C is read as A ||
    // (B && C). As in Or, the operand is parsed before value is looked at, so its tokens are
    // consumed in any case.
    bool And() {
        bool value = Unary();
        while (Peek() == "&&") {
            Next();
            value = Unary() && value;
        }
        return value;
    }

    bool Unary() {
        const std::string_view token = Next();
        // Negates just the next operand: !defined(A) && defined(B) is (!defined(A)) && defined(B).
        if (token == "!")
            return !Unary();
        if (token == "(") {
            const bool value = Or();
            if (Next() != ")")
                Fail();
            return value;
        }
        if (token != "defined")
            Fail();
        const bool parenthesised = Peek() == "(";
        if (parenthesised)
            Next();
        const std::string_view name = Next();
        // The closing parenthesis is read here, and only when one was opened; the order of the
        // tests matters because Next moves on.
        if (name.empty() || !IsIdentStart(name[0]) || (parenthesised && Next() != ")"))
            Fail();
        // Only the name's presence counts, so a macro given as NAME=0 is defined. The constants of
        // WinverConstants count too, as ParseDefines puts them in the same map.
        return FMacros.find(name) != FMacros.end();
    }

    [[noreturn]] void Fail() const {
        throw Error(FLine, "#if: only defined(NAME), !, && and || are understood");
    }

    std::string_view FText;
    const Macros& FMacros;
    int FLine;
    std::size_t FAt = 0;
};

// The file's lines with their continuations joined (a line ending in a backslash goes on in
// the next), without \r before \n and without // comments, each numbered as its first line.
std::vector<SourceLine> LogicalLines(const std::string& source) {
    std::istringstream in(source);
    const auto read = [&in](std::string& line) {
        if (!std::getline(in, line))
            return false;
        // The \r has to go before the caller looks for a backslash, or a continuation in a file
        // with CRLF line ends would not be seen.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    };
    std::vector<SourceLine> lines;
    std::string text;
    for (int number = 1; read(text); ++number) {
        const int first = number;
        std::string more;
        while (!text.empty() && text.back() == '\\' && read(more)) {
            text.pop_back();
            text += more;
            ++number;
        }
        // Comments are cut after the joining, so a // comment that ends in a backslash takes the
        // next line with it, as in C.
        lines.push_back({first, WithoutComment(text)});
    }
    return lines;
}

// The lines that the preprocessor keeps.
std::vector<SourceLine> Preprocess(const std::string& source, const Macros& macros) {
    // One entry for each #if, #ifdef or #ifndef still open, the innermost last.
    struct Conditional {
        bool Outer;  // the lines around the #if are kept
        bool Taken;  // this branch is kept
        bool InElse; // past the #else
        int Line;
    };
    std::vector<Conditional> open;
    std::vector<SourceLine> kept;
    for (const auto& [first, text] : LogicalLines(source)) {
        // The innermost entry is enough: its Taken can be true only if its Outer was, and so on
        // outwards.
        const bool active = open.empty() || open.back().Taken;
        const std::string_view line = Trim(text);
        if (line.empty() || line[0] != '#') {
            if (active)
                kept.push_back({first, text});
            continue;
        }
        const std::string_view rest = Trim(line.substr(1));
        std::size_t nameEnd = 0;
        while (nameEnd < rest.size() && IsIdentChar(rest[nameEnd]))
            ++nameEnd;
        const std::string_view directive = rest.substr(0, nameEnd);
        const std::string_view argument = Trim(rest.substr(nameEnd));
        if (directive == "if") {
            // Conditionals in a dropped region are still pushed, to pair them with their #endif,
            // but active && keeps their expression from being evaluated, so it may hold things
            // Condition does not understand.
            open.push_back(
                {active, active && Condition(argument, macros, first).Evaluate(), false, first});
        } else if (directive == "ifdef" || directive == "ifndef") {
            const bool defined = macros.find(argument) != macros.end();
            // Kept when the name's state agrees with the directive: for #ifndef on an unknown name
            // both sides are false, hence equal, and the branch is taken.
            open.push_back({active, active && defined == (directive == "ifdef"), false, first});
        } else if (directive == "else") {
            // InElse also catches a second #else for the same #if.
            if (open.empty() || open.back().InElse)
                throw Error(first, "#else without #if");
            open.back().InElse = true;
            // Without Outer, the #else of a conditional nested in a dropped region would turn its
            // lines on: there Taken is false for both branches.
            open.back().Taken = open.back().Outer && !open.back().Taken;
        } else if (directive == "endif") {
            if (open.empty())
                throw Error(first, "#endif without #if");
            open.pop_back();
        } else if (directive == "error") {
            if (active)
                throw Error(first, "#error " + std::string(argument));
        } else if (directive == "include") {
            // A file of our own could hold statements; a system header only constants.
            if (active && argument.substr(0, 1) != "<")
                throw Error(first, "#include is understood only for system headers");
        } else {
            // Thrown even in a dropped region, unlike #error and #include: an unknown directive
            // such as #elif could change which lines belong to which branch.
            throw Error(first, "#" + std::string(directive) + " is not understood");
        }
    }
    if (!open.empty())
        throw Error(open.back().Line, "#if without #endif");
    return kept;
}

// --- The resource statements ----------------------------------------------------------------

enum class TokenKind { Word, Number, String, Comma, Begin, End, Done };

// Punctuation and numbers keep their spelling in Text as well, since the parser's messages quote
// it; Value has a meaning only for TokenKind::Number.
struct Token {
    TokenKind Kind;
    std::string Text; // the word, or the string's UTF-8 text
    std::uint32_t Value = 0;
    int Line = 0;
};

// Turns the kept lines into one flat list in which line ends no longer matter. Macros are replaced
// by their numbers here, so the parser sees a word only where no macro has that name. The list
// always ends in a Done token, which Parser relies on to stop.
std::vector<Token> Tokenize(const std::vector<SourceLine>& lines, const Macros& macros) {
    std::vector<Token> tokens;
    for (const SourceLine& line : lines) {
        const std::string& s = line.Text;
        std::size_t at = 0;
        while (at < s.size()) {
            const char c = s[at];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++at;
            } else if (c == ',' || c == '{' || c == '}') {
                tokens.push_back({c == ','   ? TokenKind::Comma
                                  : c == '{' ? TokenKind::Begin
                                             : TokenKind::End,
                                  std::string(1, c), 0, line.Number});
                ++at;
            } else if (c == '"') {
                const std::size_t close = s.find('"', at + 1);
                if (close == std::string::npos)
                    throw Error(line.Number, "a string does not end on its line");
                const std::string text = s.substr(at + 1, close - at - 1);
                // A backslash would start an escape, and a quote right after the closing one would
                // stand for a quote inside the text. Both are refused, since taking them literally
                // would give other bytes than the resource compiler's.
                if (text.find('\\') != std::string::npos ||
                    (close + 1 < s.size() && s[close + 1] == '"'))
                    throw Error(line.Number, "escapes and doubled quotes are not understood");
                tokens.push_back({TokenKind::String, text, 0, line.Number});
                at = close + 1;
            } else if (IsIdentChar(c)) {
                // Digits and letters are gathered together, so 0x3FL is one word; its first
                // character then tells a number from a name.
                std::size_t end = at;
                while (end < s.size() && IsIdentChar(s[end]))
                    ++end;
                const std::string word = s.substr(at, end - at);
                at = end;
                // The same kinds as the braces, so the two spellings are interchangeable to the
                // parser. They are tested before the macros, so a -D cannot redefine them.
                if (word == "BEGIN" || word == "END") {
                    tokens.push_back({word == "BEGIN" ? TokenKind::Begin : TokenKind::End, word, 0,
                                      line.Number});
                } else if (!IsIdentStart(word[0])) {
                    const std::optional<std::uint32_t> value = ParseNumber(word);
                    if (!value)
                        throw Error(line.Number, "not a number: " + word);
                    tokens.push_back({TokenKind::Number, word, *value, line.Number});
                } else if (const auto macro = macros.find(word); macro != macros.end()) {
                    // Text keeps the macro's name rather than its number, so that a message shows
                    // what the source says.
                    tokens.push_back({TokenKind::Number, word, macro->second, line.Number});
                } else {
                    tokens.push_back({TokenKind::Word, word, 0, line.Number});
                }
            } else {
                throw Error(line.Number, "not understood: " + s.substr(at));
            }
        }
    }
    // Carries the last kept line's number, so that an error about a missing END points near the
    // end of the file.
    tokens.push_back(
        {TokenKind::Done, "the end of the file", 0, lines.empty() ? 0 : lines.back().Number});
    return tokens;
}

// One block of the version structure, before layout. Serialize writes ValueLength as it stands, so
// whoever fills Value must set it in the unit that Type calls for.
struct Node {
    std::u16string Key;
    std::uint16_t Type = 1; // 1: the value is text
    Bytes Value;
    std::uint16_t ValueLength = 0; // UTF-16 units for text, bytes otherwise
    std::vector<Node> Children;
};

// Low byte first, whatever the build machine's own byte order; Put32 builds on it, low word first,
// so 0x00010002 becomes 02 00 01 00.
void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Strict UTF-8: no overlong form, no surrogate, nothing above U+10FFFF.
std::u16string Utf16(const std::string& utf8, int line) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The 4 is left standing for a byte that cannot lead a sequence: a stray continuation byte
        // (0x80 to 0xBF) or 0xF8 and above.
        std::size_t more = 4; // the continuation bytes after the lead
        if (lead < 0x80)
            more = 0;
        else if ((lead & 0xE0) == 0xC0)
            more = 1;
        else if ((lead & 0xF0) == 0xE0)
            more = 2;
        else if ((lead & 0xF8) == 0xF0)
            more = 3;
        // The lead and its continuations need more + 1 bytes, so a sequence cut off by the end of
        // the text is refused before utf8[i + k] could read past it.
        if (more == 4 || utf8.size() - i <= more)
            throw Error(line, "the text is not UTF-8");
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three more
        // bytes. C2 A9 gives 2, then 2 << 6 | 0x29 = 0xA9.
        char32_t c = more == 0 ? lead : lead & (0x3Fu >> more);
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if (next >> 6 != 2)
                throw Error(line, "the text is not UTF-8");
            c = c << 6 | (next & 0x3Fu);
        }
        // The smallest code point that needs each length; less than that is an overlong form. C0
        // 80, for example, decodes to 0, below 0x80.
        constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            throw Error(line, "the text is not UTF-8");
        // A surrogate pair holds 20 bits, ten in each unit: U+1F600 less 0x10000 is 0xF600, which
        // gives D83D and DE00.
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += more + 1;
    }
    return out;
}

// A recursive-descent parser with a method for each construct, each leaving FAt just after what it
// read. The token references it hands out stay valid because FTokens does not change after
// construction. The list must end in a Done token.
class Parser {
  public:
    explicit Parser(std::vector<Token> tokens) : FTokens(std::move(tokens)) {}

    // The root node of the one VERSIONINFO resource.
    Node Parse() {
        std::optional<Node> root;
        while (Peek().Kind != TokenKind::Done) {
            if (Peek().Kind == TokenKind::Word && Peek().Text == "LANGUAGE") {
                Next();
                // Atom and not Number, because the language may be given by constants that are not
                // known here; their values are not needed.
                Atom();
                Expect(TokenKind::Comma);
                Atom();
                continue;
            }
            // The resource's name may be a word or a number: VS_VERSION_INFO has already become 1.
            // It serves only for the error line and is not part of the output.
            const Token name = Atom();
            const Token& type = Next();
            if (type.Kind != TokenKind::Word || type.Text != "VERSIONINFO")
                throw Error(type.Line,
                            "only LANGUAGE and VERSIONINFO are understood, not " + type.Text);
            if (root)
                throw Error(name.Line, "a second VERSIONINFO");
            root = VersionInfo();
        }
        if (!root)
            throw Error(0, "no VERSIONINFO");
        return *root;
    }

  private:
    const Token& Peek() const { return FTokens[FAt]; }

    const Token& Next() {
        const Token& token = FTokens[FAt];
        // Done is never passed, so Peek and Next stay within FTokens however often they are called
        // at the end.
        if (token.Kind != TokenKind::Done)
            ++FAt;
        return token;
    }

    // Checks the kind alone. With a keyword in what, the message names that keyword, but the
    // caller must still compare the text.
    const Token& Expect(TokenKind kind, const char* what = nullptr) {
        const Token& token = Next();
        if (token.Kind != kind) {
            // Indexed by TokenKind, so the order here must follow the enum's.
            const char* names[] = {"a word", "a number", "a string", "a comma",
                                   "BEGIN",  "END",      "the end"};
            throw Error(token.Line, std::string("expected ") +
                                        (what ? what : names[static_cast<int>(kind)]) + ", not " +
                                        token.Text);
        }
        return token;
    }

    Token Atom() {
        const Token& token = Next();
        if (token.Kind != TokenKind::Word && token.Kind != TokenKind::Number)
            throw Error(token.Line, "expected a name or a number, not " + token.Text);
        return token;
    }

    std::uint32_t Number(std::uint32_t most) {
        // A word here is a name that Tokenize found in no macro; caught ahead of Expect to give a
        // clearer message.
        if (Peek().Kind == TokenKind::Word)
            throw Error(Peek().Line,
                        Peek().Text + " is neither a number nor a constant known here");
        const Token& token = Expect(TokenKind::Number);
        if (token.Value > most)
            throw Error(token.Line, "too large: " + token.Text);
        return token.Value;
    }

    // FILEVERSION a,b,c,d: the two DWORDs of the fixed part.
    std::pair<std::uint32_t, std::uint32_t> FourPartVersion() {
        std::uint32_t parts[4];
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                Expect(TokenKind::Comma);
            parts[i] = Number(0xFFFF);
        }
        // Each part is at most 0xFFFF, so the halves cannot overlap: 1,2,3,4 gives 0x00010002 and
        // 0x00030004.
        return {parts[0] << 16 | parts[1], parts[2] << 16 | parts[3]};
    }

    Node VersionInfo() {
        // The fixed part (VS_FIXEDFILEINFO) in its fields' order after the signature and the
        // structure's version; the file's date stays 0, as no statement sets it.
        const char* const statements[] = {"FILEVERSION", "PRODUCTVERSION", "FILEFLAGSMASK",
                                          "FILEFLAGS",   "FILEOS",         "FILETYPE",
                                          "FILESUBTYPE"};
        // The statements may come in any order; the slots put them in the structure's order. An
        // empty slot tells a missing statement from one given as 0, and a filled one shows a
        // repeat. Statements 0 and 1 go to versions, 2 to 6 to fields[i - 2].
        std::optional<std::pair<std::uint32_t, std::uint32_t>> versions[2];
        std::optional<std::uint32_t> fields[5];
        while (Peek().Kind == TokenKind::Word) {
            const Token& statement = Next();
            std::size_t i = 0;
            while (i < std::size(statements) && statement.Text != statements[i])
                ++i;
            if (i == std::size(statements))
                throw Error(statement.Line, "not a statement of VERSIONINFO: " + statement.Text);
            if (i < 2 ? versions[i].has_value() : fields[i - 2].has_value())
                throw Error(statement.Line, statement.Text + " twice");
            if (i < 2)
                versions[i] = FourPartVersion();
            else
                fields[i - 2] = Number(0xFFFFFFFF);
        }
        // Type 0 marks a binary value, so its length is in bytes: 13 DWORDs, namely signature,
        // structure version, four for the two versions, five fields and two for the date, make 52.
        Node root{u"VS_VERSION_INFO", 0, {}, 52, {}};
        Put32(root.Value, 0xFEEF04BD);
        Put32(root.Value, 0x00010000);
        // Must come before the values are written, as the loops below dereference every slot.
        for (std::size_t i = 0; i < std::size(statements); ++i) {
            if (i < 2 ? !versions[i] : !fields[i - 2])
                throw Error(Peek().Line, std::string("VERSIONINFO has no ") + statements[i]);
        }
        for (const auto& version : versions) {
            Put32(root.Value, version->first);
            Put32(root.Value, version->second);
        }
        for (const auto& field : fields)
            Put32(root.Value, *field);
        Put32(root.Value, 0);
        Put32(root.Value, 0);

        Expect(TokenKind::Begin);
        // A missing END cannot loop for ever: Done is not End, so the loop is entered and Expect
        // throws. The other block loops end in the same way.
        while (Peek().Kind != TokenKind::End) {
            const Token& block = Expect(TokenKind::Word, "BLOCK");
            if (block.Text != "BLOCK")
                throw Error(block.Line, "expected BLOCK, not " + block.Text);
            const Token& name = Expect(TokenKind::String);
            if (name.Text == "StringFileInfo")
                root.Children.push_back(StringFileInfo());
            else if (name.Text == "VarFileInfo")
                root.Children.push_back(VarFileInfo());
            else
                throw Error(name.Line, "a block of VERSIONINFO is StringFileInfo or "
                                       "VarFileInfo, not " +
                                           name.Text);
        }
        Next();
        return root;
    }

    // Builds three levels: the info node, a table for each BLOCK with the block's name as its key,
    // and in it a node for each VALUE. Info and tables have no value of their own, only children.
    Node StringFileInfo() {
        Node info{u"StringFileInfo", 1, {}, 0, {}};
        Expect(TokenKind::Begin);
        while (Peek().Kind != TokenKind::End) {
            const Token& block = Expect(TokenKind::Word, "BLOCK");
            if (block.Text != "BLOCK")
                throw Error(block.Line, "expected BLOCK, not " + block.Text);
            const Token& name = Expect(TokenKind::String);
            Node table{Utf16(name.Text, name.Line), 1, {}, 0, {}};
            Expect(TokenKind::Begin);
            while (Peek().Kind != TokenKind::End) {
                ExpectValue();
                const Token& key = Expect(TokenKind::String);
                Expect(TokenKind::Comma);
                const Token& text = Expect(TokenKind::String);
                // The terminating zero is part of the value and of its length: "1.0" gives 4 units
                // in 8 bytes, and an empty text still gives 1 unit.
                std::u16string units = Utf16(text.Text, text.Line) + u'\0';
                Node value{Utf16(key.Text, key.Line), 1, {}, 0, {}};
                for (char16_t unit : units)
                    Put16(value.Value, unit);
                // The cast loses bits only above 65535 units, and a value that long makes
                // Serialize throw, so a wrong length is not written.
                value.ValueLength = static_cast<std::uint16_t>(units.size());
                table.Children.push_back(std::move(value));
            }
            Next();
            info.Children.push_back(std::move(table));
        }
        Next();
        return info;
    }

    // The values are binary, hence Type 0 and a length in bytes. The do loop demands at least one
    // pair; VALUE "Translation", 0x409, 1200 gives the four bytes 09 04 B0 04.
    Node VarFileInfo() {
        Node info{u"VarFileInfo", 1, {}, 0, {}};
        Expect(TokenKind::Begin);
        while (Peek().Kind != TokenKind::End) {
            ExpectValue();
            const Token& key = Expect(TokenKind::String);
            Node var{Utf16(key.Text, key.Line), 0, {}, 0, {}};
            do {
                Expect(TokenKind::Comma);
                Put16(var.Value, Number(0xFFFF));
                Expect(TokenKind::Comma);
                Put16(var.Value, Number(0xFFFF));
            } while (Peek().Kind == TokenKind::Comma);
            var.ValueLength = static_cast<std::uint16_t>(var.Value.size());
            info.Children.push_back(std::move(var));
        }
        Next();
        return info;
    }

    void ExpectValue() {
        const Token& token = Expect(TokenKind::Word, "VALUE");
        if (token.Text != "VALUE")
            throw Error(token.Line, "expected VALUE, not " + token.Text);
    }

    std::vector<Token> FTokens;
    std::size_t FAt = 0;
};

// --- The version structure ------------------------------------------------------------------

// Lays a node out as windres does: DWORD padding before the value and before each child,
// counted from the root's start; wLength leaves out the padding after the node's last byte.
void Serialize(const Node& node, Bytes& out) {
    // Rounds the size up to a multiple of 4, so 38 becomes 40 and 40 stays. It counts from the
    // start of out, which is the root's start only if out is empty at the first call, as in main.
    const auto pad = [&out] { out.resize((out.size() + 3) & ~std::size_t{3}, 0); };
    pad();
    // Taken after the padding, so the bytes that align this node count towards its parent's length
    // and not its own.
    const std::size_t start = out.size();
    // Room for wLength, known only when the children are written. It is filled in by index, since
    // out may move its memory as it grows.
    out.resize(start + 2);
    Put16(out, node.ValueLength);
    Put16(out, node.Type);
    for (char16_t unit : node.Key + u'\0')
        Put16(out, unit);
    // For the root, 6 bytes of header and 32 of key make 38, so its value starts at 40 and ends at
    // 92.
    pad();
    out.insert(out.end(), node.Value.begin(), node.Value.end());
    for (const Node& child : node.Children)
        Serialize(child, out);
    const std::size_t length = out.size() - start;
    // wLength is a 16-bit field, so a larger node could not be described.
    if (length > 0xFFFF)
        throw Error(0, "a node of the version structure is larger than 64 KiB");
    out[start] = static_cast<std::uint8_t>(length & 0xFF);
    out[start + 1] = static_cast<std::uint8_t>(length >> 8);
}

// -DNAME=NUMBER, or -DNAME for 1, as the C preprocessor takes them.
Macros ParseDefines(const std::vector<std::string_view>& defines) {
    // The known constants come first, so a -D of the same name replaces one; of two -D with one
    // name, the later wins.
    Macros macros = WinverConstants;
    for (std::string_view define : defines) {
        // main passes on only arguments that begin with -D, so there are two characters to remove.
        // A bare -D leaves an empty name and is refused below.
        define.remove_prefix(2);
        const std::size_t equals = define.find('=');
        const std::string name(define.substr(0, equals));
        std::optional<std::uint32_t> value = 1;
        if (equals != std::string_view::npos)
            value = ParseNumber(define.substr(equals + 1));
        if (name.empty() || !IsIdentStart(name[0]) || !value)
            throw Error(0, "-D" + std::string(define) + ": expected -DNAME or -DNAME=NUMBER");
        macros[name] = *value;
    }
    return macros;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> defines;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The name must follow -D directly: in -D NAME the name counts as a file, and three files
        // end in the usage message.
        if (arg.substr(0, 2) == "-D")
            defines.push_back(arg);
        else
            files.push_back(argv[i]);
    }
    if (files.size() != 2) {
        std::fprintf(stderr, "usage: compile_version [-DNAME[=NUMBER]]... RC_FILE OUTPUT_FILE\n");
        return 2;
    }
    try {
        std::ifstream in(files[0], std::ios::binary);
        const std::string source{std::istreambuf_iterator<char>(in), {}};
        // Reading through the buffer's iterators leaves the stream's flags alone, so what shows
        // here is that the file could not be opened.
        if (!in)
            throw Error(0, "cannot read the file");
        const Macros macros = ParseDefines(defines);
        // The macros serve twice: Preprocess uses them to choose lines, Tokenize to replace names
        // by numbers.
        const Node root = Parser(Tokenize(Preprocess(source, macros), macros)).Parse();
        Bytes data;
        Serialize(root, data);
        // Opened only once the whole structure is ready, so an error in the input leaves an
        // earlier output file as it was.
        std::ofstream out(files[1], std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
        // The flush brings out a write error, such as a full disk, while it can still be reported;
        // the destructor would drop it.
        if (!out.flush())
            throw Error(0, std::string("cannot write ") + files[1]);
    } catch (const Error& e) {
        if (e.Line)
            std::fprintf(stderr, "%s:%d: %s\n", files[0], e.Line, e.what());
        else
            std::fprintf(stderr, "%s: %s\n", files[0], e.what());
        return 1;
    }
    return 0;
}
