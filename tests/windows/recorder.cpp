// recorder: stands for a program that RV3.EXE starts, another year's
// edition or the web browser.  It writes its command line, its working
// directory and the value of RANOVKA_HANDED_OVER in its environment
// (empty when it has none), one line each, as the bytes of the ANSI code
// page, to a file beside itself named like it with ".log" for its
// extension (RV4.EXE writes RV4.log), and ends with status 0.  The file
// appears whole or not at all: it is written under another name and then
// renamed.
#include <windows.h>

#include <string>

int main() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
  if (length == 0 || length >= sizeof path)
    return 1;
  std::string log(path, length);
  size_t dot = log.find_last_of(".\\");
  if (dot != std::string::npos && log[dot] == '.')
    log.resize(dot);
  std::string partial = log + ".part";
  log += ".log";

  char directory[MAX_PATH];
  DWORD directoryLength = GetCurrentDirectoryA(sizeof directory, directory);
  if (directoryLength == 0 || directoryLength >= sizeof directory)
    return 1;
  std::string record = GetCommandLineA();
  record += "\r\n";
  record.append(directory, directoryLength);
  record += "\r\n";
  char mark[64];
  DWORD markLength = GetEnvironmentVariableA("RANOVKA_HANDED_OVER", mark, sizeof mark);
  if (markLength < sizeof mark)
    record.append(mark, markLength);
  record += "\r\n";

  HANDLE file = CreateFileA(partial.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE)
    return 1;
  DWORD written = 0;
  BOOL wrote =
      WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, NULL);
  if (!CloseHandle(file) || !wrote || written != record.size())
    return 1;
  if (!MoveFileExA(partial.c_str(), log.c_str(), MOVEFILE_REPLACE_EXISTING))
    return 1;
  return 0;
}
