// The toolkit's platform on Windows: it owns the application window and the GDI resources that
// outlive single calls (fonts, the text surface), and makes the windows, controls, timers and
// dialogs that the toolkit asks for.
#pragma once

#include "AppWindow.h"
#include "FontCache.h"
#include "TextRenderer.h"
#include "Win32Api.h"

namespace ui::win32 {

class Win32Platform final : public IPlatform {
  public:
    // nullptr when Windows refuses the application window.
    static std::unique_ptr<Win32Platform> Create();

    void SetApplicationHost(IApplicationHost* host) override;
    void SetApplicationTitle(const std::string& title) override;
    ShowCommand StartupShowCommand() override;
    void SetApplicationMinimized(bool minimized) override;
    void RunMessageLoop() override;
    void PostQuit(int exitCode) override;

    std::unique_ptr<IFormPeer> CreateFormWindow(IFormHost& host,
                                                const FormWindowParams& params) override;
    std::unique_ptr<ICheckBoxPeer> CreateCheckBox(IFormPeer& parent, ICheckBoxHost& host,
                                                  const CheckBoxParams& params) override;
    std::unique_ptr<ITimerPeer> CreateTimer(unsigned intervalMs,
                                            std::function<void()> onTick) override;

    std::vector<IFormPeer*> FormStack() override;
    IFormPeer* ActiveForm() override;

    TPoint CursorPos() override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    TRect WorkArea() override;
    TColor SystemColor(ColorRole role) override;
    int PixelsPerInch() override;
    std::optional<TextMask> RenderText(const FontSpec& font, std::string_view utf8) override;

    bool PickColor(TColor& color, std::array<TColor, 16>& customColors) override;
    int MessageDialog(const MessageDialogParams& params) override;
    void ErrorBox(const std::string& caption, const std::string& text, bool taskModal) override;

    std::string ExeName() override;
    std::vector<std::uint8_t> FileVersionResource(const std::string& path) override;

    void ReportMemoryLeaks() override;

  private:
    explicit Win32Platform(std::unique_ptr<AppWindow> app);

    std::unique_ptr<AppWindow> FApp;
    FontCache FFonts;
    std::unique_ptr<TextRenderer> FText;
};

} // namespace ui::win32
