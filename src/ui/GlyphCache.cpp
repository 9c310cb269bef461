#include "GlyphCache.h"

#include "Runtime.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace ui {

namespace {

constexpr std::string_view kNumberChars = "-0123456789";
constexpr std::size_t kCharCount = kNumberChars.size();
constexpr std::size_t kProbeLength = kCharCount * kCharCount + 1;

// Every ordered pair of the number characters, each once: the Lyndon words of one and two
// characters in order ("-", "-0", "-1", ..., "0", "01", ...) and the first character again (a de
// Bruijn sequence, opened).
constexpr std::array<char, kProbeLength> MakePairProbe() {
    std::array<char, kProbeLength> probe{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kCharCount; ++i) {
        probe[n++] = kNumberChars[i];
        for (std::size_t j = i + 1; j < kCharCount; ++j) {
            probe[n++] = kNumberChars[i];
            probe[n++] = kNumberChars[j];
        }
    }
    probe[n] = kNumberChars[0];
    return probe;
}

constexpr std::array<char, kProbeLength> kPairProbeChars = MakePairProbe();
constexpr std::string_view kPairProbe{kPairProbeChars.data(), kPairProbeChars.size()};

bool IsNumber(std::string_view text) {
    return !text.empty() && text.size() <= kPairProbe.size() &&
           text.find_first_not_of(kNumberChars) == std::string_view::npos;
}

// One font's verdict, and while it composes, its characters' masks in kNumberChars order.
struct FontGlyphs {
    FontSpec Font;
    bool Used = false;
    bool Composes = false;
    std::array<TextMask, kCharCount> Chars;
};

// Sets `text` (number characters only) from the characters' masks, all of one height, into
// `out`, reusing its buffer.
void Compose(const FontGlyphs& glyphs, std::string_view text, TextMask& out) {
    std::array<const TextMask*, kPairProbe.size()> parts{};
    out.Width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        parts[i] = &glyphs.Chars[kNumberChars.find(text[i])];
        out.Width += parts[i]->Width;
    }
    out.Height = parts[0]->Height;
    out.Bits.resize(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Height));
    auto dest = out.Bits.begin();
    for (int y = 0; y < out.Height; ++y) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto row = parts[i]->Bits.begin() + y * parts[i]->Width;
            dest = std::copy(row, row + parts[i]->Width, dest);
        }
    }
}

// Renders the characters one by one and the probe whole, and compares. Nothing when the font is
// refused; a font that does not compose keeps no masks.
std::optional<FontGlyphs> Verify(const FontSpec& font) {
    FontGlyphs glyphs;
    glyphs.Font = font;
    glyphs.Used = true;
    for (std::size_t i = 0; i < kCharCount; ++i) {
        std::optional<TextMask> mask = Platform().RenderText(font, kNumberChars.substr(i, 1));
        if (!mask)
            return std::nullopt;
        glyphs.Chars[i] = std::move(*mask);
    }
    const std::optional<TextMask> whole = Platform().RenderText(font, kPairProbe);
    if (!whole)
        return std::nullopt;
    // Characters of different heights set no text that a whole render could match.
    glyphs.Composes = std::all_of(glyphs.Chars.begin(), glyphs.Chars.end(), [&](const TextMask& m) {
        return m.Height == glyphs.Chars[0].Height;
    });
    if (glyphs.Composes) {
        TextMask composed;
        Compose(glyphs, kPairProbe, composed);
        glyphs.Composes = composed.Width == whole->Width && composed.Height == whole->Height &&
                          composed.Bits == whole->Bits;
    }
    if (!glyphs.Composes)
        glyphs.Chars = {};
    return glyphs;
}

struct TextEntry {
    FontSpec Font;
    std::string Text;
    TextMask Mask;
    bool Used = false;
};

// A few fonts (the interface's and the figures', and the same at another resolution's heights)
// and the texts drawn lately, each replaced oldest first.
std::array<FontGlyphs, 4> gFonts;
std::size_t gFontsNext = 0;
std::array<TextEntry, 64> gTexts;
std::size_t gTextsNext = 0;

const TextMask kNoGlyphs;

// The font's verdict, found or made; nullptr when the font is refused.
const FontGlyphs* GlyphsOf(const FontSpec& font) {
    for (const FontGlyphs& g : gFonts) {
        if (g.Used && g.Font == font)
            return &g;
    }
    std::optional<FontGlyphs> verified = Verify(font);
    if (!verified)
        return nullptr;
    FontGlyphs& slot = gFonts[gFontsNext];
    gFontsNext = (gFontsNext + 1) % gFonts.size();
    slot = std::move(*verified);
    return &slot;
}

// The oldest entry, now holding `text` in `font`; its mask's buffer is kept for reuse.
TextEntry& NextEntry(const FontSpec& font, const std::string& text) {
    TextEntry& slot = gTexts[gTextsNext];
    gTextsNext = (gTextsNext + 1) % gTexts.size();
    slot.Font = font;
    slot.Text = text;
    slot.Used = true;
    return slot;
}

// Swapped out rather than assigned: a string or vector assigned an empty one keeps its buffer,
// which the leak report at program end would then list.
template <typename T, std::size_t N> void Release(std::array<T, N>& entries) {
    for (T& e : entries) {
        T released;
        std::swap(e, released);
    }
}

} // namespace

void ClearGlyphCache() {
    Release(gTexts);
    Release(gFonts);
    gTextsNext = 0;
    gFontsNext = 0;
}

const TextMask& GlyphsFor(const FontSpec& font, const std::string& text) {
    for (const TextEntry& e : gTexts) {
        if (e.Used && e.Text == text && e.Font == font)
            return e.Mask;
    }
    if (IsNumber(text)) {
        const FontGlyphs* glyphs = GlyphsOf(font);
        if (glyphs == nullptr)
            return kNoGlyphs;
        if (glyphs->Composes) {
            TextEntry& entry = NextEntry(font, text);
            Compose(*glyphs, text, entry.Mask);
            return entry.Mask;
        }
    }
    std::optional<TextMask> mask = Platform().RenderText(font, text);
    if (!mask)
        return kNoGlyphs;
    TextEntry& entry = NextEntry(font, text);
    entry.Mask = std::move(*mask);
    return entry.Mask;
}

} // namespace ui
