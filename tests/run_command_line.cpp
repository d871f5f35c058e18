// Runs a command line as Windows programs such as winget run an uninstall entry's
// QuietUninstallString: given whole to CreateProcess, waited for, its exit code printed and
// returned. The command line is read from a UTF-8 file, so that no shell quotes it on the way.
//
//   run_command_line.exe FILE
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: run_command_line FILE\n", stderr);
    return 87;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!file.good() && !file.eof()) {
    std::fputs("run_command_line: the file could not be read\n", stderr);
    return 2;
  }
  std::wstring command(MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0),
                       L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), command.data(),
                      int(command.size()));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "run_command_line: CreateProcess failed with %lu\n", GetLastError());
    return 2;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("%lu\n", code);
  return int(code);
}
