// The version structure made without MinGW (resources/compile_version.cpp) against windres, the
// compiler of quorvel.exe's resources: both run on version.rc and on small resource files that
// use every construct the compiler understands, and must give the same bytes; where the file
// holds anything else, the compiler must stop and name the line, not guess.
#include "VersionResource.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::vector<std::string> ProjectVersion = {
    "-DQUORVEL_VERSION_MAJOR=1", "-DQUORVEL_VERSION_MINOR=0", "-DQUORVEL_VERSION_PATCH=0",
    "-DQUORVEL_VERSION_TWEAK=2"};

// A small resource with every kind of statement, one string table and one translation; the
// refusals below change one line of it each (the line numbers count from 1).
const std::string Minimal = R"(1 VERSIONINFO
FILEVERSION 1,0,0,2
PRODUCTVERSION 1,0,0,2
FILEFLAGSMASK 0x3F
FILEFLAGS 0
FILEOS 4
FILETYPE 1
FILESUBTYPE 0
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "041103A4"
        BEGIN
            VALUE "FileVersion", "1.0.0.2"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x0411, 932
    END
END
)";

// Braces for BEGIN and END, numbers in hex with and without L, names from winver.h, comments
// and a "//" inside a text, conditions nested and over several lines, two string tables (one
// skipped), texts outside the Basic Multilingual Plane, two translations.
const std::string EveryConstruct = R"(// A comment before anything.
#include <winresrc.h>
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US
VS_VERSION_INFO VERSIONINFO
FILEVERSION 2,5,0x10,65535
PRODUCTVERSION 3, 0, 0, 1L
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS 0x2L
FILEOS VOS__WINDOWS32
FILETYPE VFT_APP
FILESUBTYPE VFT2_UNKNOWN
{
    BLOCK "StringFileInfo"
    {
        BLOCK "040904B0"
        {
            VALUE "Comments", "see http://example.com // not a comment" // a comment
            VALUE "Emoji", "a😀b"
            VALUE "Empty", ""
        }
#if defined(SECOND) && \
    (defined NOT_GIVEN || !defined(ALSO_NOT))
        BLOCK "041103A4"
        BEGIN
            VALUE "FileVersion", "二・〇"
        END
#else
#ifdef NOT_GIVEN
#else
        BLOCK "skipped"
        BEGIN
        END
#endif
#endif
    }
    BLOCK "VarFileInfo"
    {
#if defined NOT_GIVEN && defined SECOND
        VALUE "Translation", 0x409, 1200
#else
        VALUE "Translation", 0x409, 1200, 0x411, 932
#endif
    }
}
)";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t Read32(const Bytes& d, std::size_t at) {
    return static_cast<std::uint32_t>(d.at(at) | d.at(at + 1) << 8 | d.at(at + 2) << 16 |
                                      static_cast<std::uint32_t>(d.at(at + 3)) << 24);
}

// The data of the RT_VERSION entry in a .res file: entries of a header (data size, header
// size, type as 0xFFFF and a number, ...) and the data, each DWORD-aligned.
Bytes VersionOfRes(const Bytes& res) {
    for (std::size_t at = 0; at + 12 <= res.size();) {
        const std::uint32_t dataSize = Read32(res, at);
        const std::uint32_t headerSize = Read32(res, at + 4);
        if (Read32(res, at + 8) == 0x0010FFFF) {
            const auto data = res.begin() + static_cast<std::ptrdiff_t>(at + headerSize);
            return {data, data + dataSize};
        }
        at += headerSize + ((dataSize + 3) & ~3u);
    }
    ADD_FAILURE() << "no RT_VERSION entry";
    return {};
}

class CompileVersion : public testing::Test {
  protected:
    void SetUp() override {
        std::string dir =
            (fs::path(testing::TempDir()) / "quorvel-compile-version-XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        FDir = dir;
    }
    void TearDown() override { fs::remove_all(FDir); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = FDir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    struct Run {
        int Status;
        Bytes Output;
        std::string Errors;
    };

    Run Execute(const std::string& program, const std::vector<std::string>& arguments) {
        std::string command = "'" + program + "'";
        for (const std::string& argument : arguments)
            command += " '" + argument + "'";
        const fs::path output = FDir / "output";
        const fs::path errors = FDir / "errors";
        fs::remove(output);
        command += " 2>'" + errors.string() + "'";
        const int status = std::system(command.c_str());
        return {status, ReadBytes(output), ReadText(errors)};
    }

    // The version structure that the compiler without MinGW makes of `rc`.
    Run Compile(const fs::path& rc, std::vector<std::string> defines) {
        defines.push_back(rc.string());
        defines.push_back((FDir / "output").string());
        return Execute(QUORVEL_COMPILE_VERSION, defines);
    }

    // The version structure that windres puts into an exe, with the options of quorvel.exe's.
    Bytes Windres(const fs::path& rc, std::vector<std::string> defines) {
        defines.insert(defines.begin(), "--codepage=65001");
        for (const char* option : {"-O", "res", "-i"})
            defines.push_back(option);
        defines.push_back(rc.string());
        defines.push_back("-o");
        defines.push_back((FDir / "output").string());
        const Run run = Execute(QUORVEL_WINDRES, defines);
        EXPECT_EQ(run.Status, 0) << run.Errors;
        return run.Status == 0 ? VersionOfRes(run.Output) : Bytes{};
    }

    fs::path FDir;
};

TEST_F(CompileVersion, GivesTheBytesThatWindresGives) {
    std::vector<std::string> nonAscii = ProjectVersion;
    nonAscii.push_back("-DQUORVEL_NON_ASCII_FILE_VERSION");
    struct Case {
        const char* what;
        fs::path rc;
        std::vector<std::string> defines;
    };
    const Case cases[] = {
        {"version.rc", QUORVEL_VERSION_RC, ProjectVersion},
        {"version.rc with the FileVersion outside ASCII", QUORVEL_VERSION_RC, nonAscii},
        {"a minimal resource", Write("minimal.rc", Minimal), {}},
        {"every construct", Write("every.rc", EveryConstruct), {"-DSECOND"}},
        {"every construct, CR LF", Write("every-crlf.rc", WithCrLf(EveryConstruct)), {"-DSECOND"}},
    };
    for (const Case& c : cases) {
        const Run run = Compile(c.rc, c.defines);
        ASSERT_EQ(run.Status, 0) << c.what << ": " << run.Errors;
        EXPECT_EQ(run.Output, Windres(c.rc, c.defines)) << c.what;
    }

    // And the same as the native build's copy of quorvel.exe's version resource.
    const auto data = QuorvelVersionResource();
    EXPECT_EQ(Compile(QUORVEL_VERSION_RC, ProjectVersion).Output, Bytes(data.begin(), data.end()));
}

TEST_F(CompileVersion, StopsAtWhatItDoesNotUnderstandAndNamesTheLine) {
    struct Case {
        const char* what;
        std::string rc;
        std::string message;
    };
    const Case cases[] = {
        {"a constant not known", Replaced(Minimal, "FILEOS 4", "FILEOS VOS_NT_WINDOWS32"),
         ":6: VOS_NT_WINDOWS32 is neither a number nor a constant known here"},
        {"an expression", Replaced(Minimal, "FILEFLAGS 0", "FILEFLAGS 1 | 2"),
         ":5: not understood: | 2"},
        {"a statement left out", Replaced(Minimal, "FILEFLAGS 0\n", ""),
         ":8: VERSIONINFO has no FILEFLAGS"},
        {"a version part above 16 bits", Replaced(Minimal, "1,0,0,2", "1,0,0,65536"),
         ":2: too large: 65536"},
        {"an escape in a text", Replaced(Minimal, "\"1.0.0.2\"", "\"1.0\\n\""),
         ":14: escapes and doubled quotes are not understood"},
        {"a text that is not UTF-8", Replaced(Minimal, "1.0.0.2\"", "1.0\xE9\""),
         ":14: the text is not UTF-8"},
        {"another block", Replaced(Minimal, "\"VarFileInfo\"", "\"Other\""),
         ":17: a block of VERSIONINFO is StringFileInfo or VarFileInfo, not Other"},
        {"a language without its code page", Replaced(Minimal, "0x0411, 932", "0x0411"),
         ":20: expected a comma, not END"},
        {"a #define", "#define X 1\n" + Minimal, ":1: #define is not understood"},
        {"an #include of a file of ours", "#include \"strings.rc\"\n" + Minimal,
         ":1: #include is understood only for system headers"},
        {"a condition on a value", "#if X > 1\n#endif\n" + Minimal,
         ":1: #if: only defined(NAME), !, && and || are understood"},
        {"an #if without #endif", "#ifdef X\n" + Minimal, ":1: #if without #endif"},
        {"an active #error", "#ifndef X\n#error X is needed\n#endif\n" + Minimal,
         ":2: #error X is needed"},
    };
    for (const Case& c : cases) {
        const fs::path rc = Write("refused.rc", c.rc);
        const Run run = Compile(rc, {});
        EXPECT_NE(run.Status, 0) << c.what;
        EXPECT_EQ(run.Errors, rc.string() + c.message + "\n") << c.what;
        EXPECT_TRUE(run.Output.empty()) << c.what << ": wrote output";
    }

    // version.rc itself, without the project's version.
    const Run run = Compile(QUORVEL_VERSION_RC, {});
    EXPECT_NE(run.Status, 0);
    EXPECT_NE(run.Errors.find(": #error \"windres needs -DQUORVEL_VERSION_MAJOR"),
              std::string::npos)
        << run.Errors;
}

} // namespace
