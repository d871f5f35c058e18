// Stands in for an installed release's uninstaller that fails half-way, as when another program
// holds one of its libraries: like Tarvolen's own, it removes the program first, then stops with
// an error. Run in place, it is given its folder as "_?=FOLDER".
#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
  constexpr std::string_view kFolderOption = "_?=";
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument.starts_with(kFolderOption)) {
      std::string folder(argument.substr(kFolderOption.size()));
      std::remove((folder + "\\Tarvolen.exe").c_str());
    }
  }
  return 32;  // ERROR_SHARING_VIOLATION, as Tarvolen's uninstaller says it
}
