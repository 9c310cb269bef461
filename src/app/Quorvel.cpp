#include "Quorvel.h"

#include "overlay/Unit1.h"
#include "palette/Unit2.h"
#include "ui/Forms.h"

const std::string kApplicationTitle = "Quorvel";

void StartQuorvel() {
    ui::Application->Initialize();
    ui::Application->SetTitle(kApplicationTitle);
    ui::Application->CreateForm(Form1);
    ui::Application->CreateForm(Form2);
}

int RunQuorvel() {
    return ui::RunProgram([] {
        StartQuorvel();
        ui::Application->Run();
    });
}
