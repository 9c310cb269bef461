/*
 * Splits start-up from the message loop, so StartQuorvel can also run without entering the loop.
 */
#include "Quorvel.h"

#include "overlay/Unit1.h"
#include "palette/Unit2.h"
#include "ui/Application.h"

const std::string kApplicationTitle = "Quorvel";

void StartQuorvel() {
    ui::Application->Initialize();
    ui::Application->SetTitle(kApplicationTitle);
    ui::Application->CreateForm(Form1);
    ui::Application->CreateForm(Form2);
}

int RunQuorvel(ui::IPlatform& platform) {
    // Start-up dereferences ui::Application at once, so it waits for this callback.
    return ui::RunProgram(platform, [] {
        StartQuorvel();
        ui::Application->Run();
    });
}
