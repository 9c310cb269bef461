// The end-to-end test binary's entry: GoogleTest, plus the commands with which CTest fixtures
// make the run's Wine prefixes (Wine's light theme, and the classic look) before the tests and
// remove them after.
#include "Desktop.h"
#include "WinePrefix.h"

#include <exception>
#include <gtest/gtest.h>
#include <iostream>
#include <string_view>

namespace {

// Ends what the tests shared, once they have all run.
class RunEnvironment : public ::testing::Environment {
  public:
    void TearDown() override {
        e2e::Desktop::EndShared();
        e2e::WinePrefix::RemoveOwn();
    }
};

int PrefixCommand(std::string_view command, const std::string& path) {
    try {
        if (command == "--make-prefix") {
            e2e::WinePrefix::Make(path);
        } else if (command == "--make-classic-prefix") {
            e2e::WinePrefix::Make(path, e2e::WineTheme::Classic);
        } else {
            e2e::WinePrefix::Remove(path);
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "quorvel_e2e " << command << ": " << error.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (std::string_view(argv[1]) == "--make-prefix" ||
                      std::string_view(argv[1]) == "--make-classic-prefix" ||
                      std::string_view(argv[1]) == "--remove-prefix")) {
        return PrefixCommand(argv[1], argv[2]);
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RunEnvironment);
    return RUN_ALL_TESTS();
}
