/* The floor of a 100 Hz poll under Wine: a window with a 10 ms timer whose every tick reads the
 * cursor and does nothing else. bench/wine_cpu.sh measures it beside quorvel.exe, so the
 * overlay's figures can be read against what any such program costs on the same machine. */
#include <windows.h>

static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        POINT cursor;
        GetCursorPos(&cursor);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)previous;
    (void)commandLine;
    (void)show;
    WNDCLASSW windowClass = {0};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"TimerFloor";
    RegisterClassW(&windowClass);
    HWND window =
        CreateWindowExW(0, L"TimerFloor", L"timer floor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                        200, 100, NULL, NULL, instance, NULL);
    if (window == NULL)
        return 1;
    SetTimer(window, 1, 10, NULL);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
