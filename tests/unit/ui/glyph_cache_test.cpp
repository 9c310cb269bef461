// The glyph cache: numbers set from their characters' masks give exactly the platform's own render
// of the whole text, cost one render per character per font, and a font whose characters do not
// set its texts exactly (kerning, overhanging glyphs, advances that are not whole pixels) renders
// every text whole.
#include "ui/GlyphCache.h"
#include "ui/Runtime.h"
#include "ui/headless/HeadlessFont.h"
#include "ui/headless/HeadlessPlatform.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace ui;

namespace {

constexpr FontSpec kFigures{FontRole::Figures, -11};
constexpr FontSpec kInterface{FontRole::Interface, -17};

const char* const kNumbers[] = {"0",    "7",     "-1",          "42",          "-86",
                                "1920", "-1079", "10000000",    "-2147483648", "2147483647",
                                "-",    "--0",   "0123456789-", "1111",        "9-9"};

testing::AssertionResult SameMask(const TextMask& got, const TextMask& expected) {
    if (got.Width == expected.Width && got.Height == expected.Height && got.Bits == expected.Bits)
        return testing::AssertionSuccess();
    auto draw = [](const TextMask& m) {
        std::string rows = std::to_string(m.Width) + " x " + std::to_string(m.Height) + "\n";
        for (int y = 0; y < m.Height; ++y) {
            for (int x = 0; x < m.Width; ++x)
                rows += m.Bits[static_cast<std::size_t>(y * m.Width + x)] ? '#' : '.';
            rows += '\n';
        }
        return rows;
    };
    return testing::AssertionFailure() << "got " << draw(got) << "expected " << draw(expected);
}

// The texts that the platform rendered in `font`, in order.
std::vector<std::string> RenderedIn(const headless::HeadlessPlatform& platform,
                                    const FontSpec& font) {
    std::vector<std::string> texts;
    for (const auto& [f, text] : platform.RenderedTexts)
        if (f == font)
            texts.push_back(text);
    return texts;
}

// The built-in font's characters one by one, and one long text holding every pair of them.
void ExpectCharactersAndOneProbe(const std::vector<std::string>& rendered) {
    ASSERT_EQ(rendered.size(), 12u);
    std::vector<std::string> singles(rendered.begin(), rendered.end() - 1);
    std::sort(singles.begin(), singles.end());
    EXPECT_EQ(singles,
              (std::vector<std::string>{"-", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    const std::string& probe = rendered.back();
    for (char a : std::string("-0123456789"))
        for (char b : std::string("-0123456789"))
            EXPECT_NE(probe.find(std::string{a, b}), std::string::npos) << a << b;
}

class GlyphCacheTest : public ::testing::Test {
  protected:
    GlyphCacheTest() { InstallPlatform(&platform); }
    ~GlyphCacheTest() override { InstallPlatform(nullptr); }

    headless::HeadlessPlatform platform;
};

TEST_F(GlyphCacheTest, NumbersAreTheWholeRendersAtOneRenderPerCharacterPerFont) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first" : "after the cache was cleared");
        for (const FontSpec& font : {kFigures, kInterface}) {
            for (const char* text : kNumbers) {
                SCOPED_TRACE(text);
                EXPECT_TRUE(
                    SameMask(GlyphsFor(font, text), headless::RenderBuiltInFont(font, text)));
            }
            // More numbers than the cache keeps texts: none is rendered whole.
            for (int n = -500; n < 500; ++n)
                GlyphsFor(font, std::to_string(n));
        }
        ExpectCharactersAndOneProbe(RenderedIn(platform, kFigures));
        ExpectCharactersAndOneProbe(RenderedIn(platform, kInterface));
        platform.RenderedTexts.clear();
        ClearGlyphCache();
    }
}

// Other texts are rendered whole, once while the cache keeps them.
TEST_F(GlyphCacheTest, TextsThatAreNotNumbersAreRenderedWholeOnce) {
    const std::string texts[] = {"横ライン表示", "x12", "1 2", "+5", "", "1.5"};
    for (int pass = 0; pass < 2; ++pass)
        for (const std::string& text : texts)
            EXPECT_TRUE(
                SameMask(GlyphsFor(kFigures, text), headless::RenderBuiltInFont(kFigures, text)));
    EXPECT_EQ(RenderedIn(platform, kFigures),
              std::vector<std::string>(std::begin(texts), std::end(texts)));
}

// A refused font gives no glyphs and leaves no verdict behind: given again, it composes.
TEST_F(GlyphCacheTest, ARefusedFontGivesNothingAndIsAskedAgain) {
    platform.Refuse.Font = FontRole::Figures;
    EXPECT_TRUE(GlyphsFor(kFigures, "42").Bits.empty());
    EXPECT_TRUE(GlyphsFor(kFigures, "Gap").Bits.empty());
    EXPECT_TRUE(
        SameMask(GlyphsFor(kInterface, "42"), headless::RenderBuiltInFont(kInterface, "42")));
    platform.Refuse.Font.reset();
    EXPECT_TRUE(SameMask(GlyphsFor(kFigures, "42"), headless::RenderBuiltInFont(kFigures, "42")));
    ExpectCharactersAndOneProbe(RenderedIn(platform, kFigures));
}

// The built-in font with one fault of real fonts in its figures: their whole renders differ from
// what their characters would set.
class FaultyFigures : public headless::HeadlessPlatform {
  public:
    enum class Fault {
        Overhang, // the "7"'s top stroke reaches a pixel into the next character's cell
        Kerning,  // a "1" after a "-" stands one pixel closer
        Drift,    // advances of 6 1/40 pixels: a text grows a column every 40 characters
    };
    explicit FaultyFigures(Fault fault) : FFault(fault) {}

    std::optional<TextMask> RenderText(const FontSpec& font, std::string_view utf8) override {
        std::optional<TextMask> mask = HeadlessPlatform::RenderText(font, utf8);
        if (!mask || font.Role != FontRole::Figures)
            return mask;
        for (std::size_t i = utf8.size(); i-- > 1;) {
            const int cell = 6 * static_cast<int>(i);
            if (FFault == Fault::Overhang && utf8[i - 1] == '7')
                mask->Bits[static_cast<std::size_t>(2 * mask->Width + cell)] = 1;
            if (FFault == Fault::Kerning && utf8[i - 1] == '-' && utf8[i] == '1')
                EraseColumn(*mask, cell - 1);
            if (FFault == Fault::Drift && i % 40 == 0)
                InsertColumn(*mask, cell);
        }
        return mask;
    }

  private:
    static void EraseColumn(TextMask& m, int x) {
        for (int y = m.Height; y-- > 0;)
            m.Bits.erase(m.Bits.begin() + y * m.Width + x);
        --m.Width;
    }
    static void InsertColumn(TextMask& m, int x) {
        for (int y = m.Height; y-- > 0;)
            m.Bits.insert(m.Bits.begin() + y * m.Width + x, 0);
        ++m.Width;
    }

    Fault FFault;
};

TEST(GlyphCacheFallback, AFontWhoseCharactersDoNotSetItsTextsRendersEveryTextWhole) {
    using Fault = FaultyFigures::Fault;
    const struct {
        const char* what;
        Fault fault;
    } faults[] = {
        {"overhang", Fault::Overhang}, {"kerning", Fault::Kerning}, {"drift", Fault::Drift}};
    for (const auto& [what, fault] : faults) {
        SCOPED_TRACE(what);
        FaultyFigures platform(fault);
        InstallPlatform(&platform);
        std::vector<TextMask> got;
        for (const char* text : kNumbers) {
            got.push_back(GlyphsFor(kFigures, text));
            GlyphsFor(kInterface, text);
        }
        // The interface's font is sound, and still composes.
        ExpectCharactersAndOneProbe(RenderedIn(platform, kInterface));
        // The figures: their characters and the probe, then every number whole.
        std::vector<std::string> figures = RenderedIn(platform, kFigures);
        figures.erase(figures.begin(),
                      figures.begin() + std::min<std::ptrdiff_t>(12, std::ssize(figures)));
        EXPECT_EQ(figures, std::vector<std::string>(std::begin(kNumbers), std::end(kNumbers)));
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(SameMask(got[i], platform.RenderText(kFigures, kNumbers[i]).value()))
                << kNumbers[i];
        InstallPlatform(nullptr);
    }
}

} // namespace
