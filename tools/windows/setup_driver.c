/* Goes through the pages of the installer as a user does who presses the default button on each,
 * for tools/windows/test.sh (built there with MinGW-w64, run under Wine):
 *   setup_driver.exe LOG WATCHED ANSWERS PROGRAM [ARGUMENTS...]
 * starts PROGRAM and, until it ends, presses Next on every page (on the finish page after clearing
 * its check box, so that nothing is started), and answers each message box with the next letter of
 * ANSWERS: o for OK or Yes (also once ANSWERS is used up), c for Cancel or No. When the folder page
 * stays after a message box (a refusal, or a question answered with Cancel), it presses Cancel and
 * then confirms quitting. It writes to LOG, one line each:
 *   folder <the folder field's text>       when it presses Next on the folder page
 *   box <present|gone> <the message>       for each message box, with whether WATCHED (a file or
 *                                          folder, a Windows path) exists while the box is shown
 *   exit <code>                            the exit code of PROGRAM
 * and ends with that exit code (124 when PROGRAM took longer than 120 s and was ended). */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

enum {
  id_folder_field = 1019, /* the folder page's text field */
  id_progress = 1004,     /* the progress bar of the installation page */
  id_child_rect = 1018,   /* the place of the pages in the installer's main window */
  id_box_text = 0xffff,   /* the text of a message box */
};

static FILE *log_file;

static void log_line(const char *what, const wchar_t *text) {
  char utf8[4096];
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL) == 0) utf8[0] = 0;
  for (char *c = utf8; *c; ++c)
    if (*c == '\r' || *c == '\n') *c = ' ';
  fprintf(log_file, "%s %s\n", what, utf8);
  fflush(log_file);
}

struct windows {
  DWORD process;
  HWND main;     /* the installer's window with its pages */
  HWND box;      /* a message box */
  HWND answered; /* the message box answered last, which may linger a moment */
};

static BOOL CALLBACK find_window(HWND window, LPARAM data) {
  struct windows *found = (struct windows *)data;
  DWORD process = 0;
  wchar_t class_name[64];
  GetWindowThreadProcessId(window, &process);
  if (process != found->process) return TRUE;
  if (!GetClassNameW(window, class_name, 64) || wcscmp(class_name, L"#32770") != 0) return TRUE;
  /* A message box may be shown only once its owner's messages are all handled; it is there (and
   * its owner disabled) from the start. */
  if (GetDlgItem(window, id_child_rect)) {
    if (IsWindowVisible(window)) found->main = window;
  } else if (GetDlgItem(window, id_box_text) && window != found->answered) {
    found->box = window;
  }
  return TRUE;
}

static void press(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
}

/* The first check box among the page's controls, or NULL. */
static BOOL CALLBACK find_check_box(HWND control, LPARAM data) {
  wchar_t class_name[32];
  LONG style = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
  if (GetClassNameW(control, class_name, 32) && _wcsicmp(class_name, L"Button") == 0 &&
      (style == BS_AUTOCHECKBOX || style == BS_CHECKBOX)) {
    *(HWND *)data = control;
    return FALSE;
  }
  return TRUE;
}

int wmain(int argc, wchar_t **argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: setup_driver LOG WATCHED ANSWERS PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  log_file = _wfopen(argv[1], L"w");
  if (!log_file) return 2;
  const wchar_t *watched = argv[2], *answers = argv[3];

  /* The program's command line: each argument as it is (no quotes, as a user types /D=), the
   * program itself in quotes. */
  static wchar_t command[8192];
  swprintf(command, 8192, L"\"%ls\"", argv[4]);
  for (int i = 5; i < argc; ++i) {
    wcscat(command, L" ");
    wcscat(command, argv[i]);
  }
  STARTUPINFOW startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started;
  if (!CreateProcessW(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &started)) {
    fprintf(stderr, "setup_driver: cannot start %ls (error %lu)\n", argv[4], GetLastError());
    return 2;
  }
  CloseHandle(started.hThread);

  HWND acted_on = NULL; /* the page whose Next was pressed last */
  HWND answered = NULL;
  HWND seen_page = NULL; /* the page looked at, and for how many turns */
  int seen_ticks = 0;
  int after_box = 0, cancelled = 0, same_page_ticks = 0;
  DWORD exit_code = 124;
  for (int tick = 0; tick < 1200; ++tick) {
    if (WaitForSingleObject(started.hProcess, 100) == WAIT_OBJECT_0) {
      GetExitCodeProcess(started.hProcess, &exit_code);
      break;
    }
    struct windows found = {started.dwProcessId, NULL, NULL, answered};
    EnumWindows(find_window, (LPARAM)&found);
    if (found.box) {
      wchar_t text[2048] = L"";
      /* Its text comes a moment after the box itself. */
      if (!GetDlgItemTextW(found.box, id_box_text, text, 2048)) continue;
      log_line(GetFileAttributesW(watched) != INVALID_FILE_ATTRIBUTES ? "box present" : "box gone", text);
      int ok = *answers != L'c';
      if (*answers) ++answers;
      int button = ok ? (GetDlgItem(found.box, IDYES) ? IDYES : IDOK) : (GetDlgItem(found.box, IDNO) ? IDNO : IDCANCEL);
      press(found.box, button);
      Sleep(300);
      after_box = 1;
      same_page_ticks = 0;
      continue;
    }
    if (!found.main || !IsWindowEnabled(found.main)) continue;
    HWND page = FindWindowExW(found.main, NULL, L"#32770", NULL);
    if (!page) continue;
    HWND next = GetDlgItem(found.main, IDOK), cancel = GetDlgItem(found.main, IDCANCEL);
    if (page == acted_on) {
      /* The folder page still there a while after a message box: the folder was refused or a
       * question cancelled. */
      if (after_box && !cancelled && IsWindowEnabled(next) && GetDlgItem(page, id_folder_field) &&
          ++same_page_ticks == 15) {
        press(found.main, IDCANCEL);
        cancelled = 1;
      }
      continue;
    }
    if (GetDlgItem(page, id_progress)) {
      /* The installation: it goes on to the next page by itself, or stops with Cancel alone. */
      if (!IsWindowEnabled(next) && IsWindowEnabled(cancel)) {
        press(found.main, IDCANCEL);
        acted_on = page;
      }
      continue;
    }
    if (!IsWindowEnabled(next)) continue;
    /* A page gets its controls a moment after it appears (the finish page its check box). */
    if (page != seen_page) {
      seen_page = page;
      seen_ticks = 0;
    }
    if (++seen_ticks < 4) continue;
    if (GetDlgItem(page, id_folder_field)) {
      wchar_t folder[1024] = L"";
      GetDlgItemTextW(page, id_folder_field, folder, 1024);
      log_line("folder", folder);
    } else {
      HWND check_box = NULL;
      EnumChildWindows(page, find_check_box, (LPARAM)&check_box);
      if (check_box) SendMessageW(check_box, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    after_box = 0;
    acted_on = page;
    press(found.main, IDOK);
  }
  if (exit_code == 124) TerminateProcess(started.hProcess, 124);
  CloseHandle(started.hProcess);
  fprintf(log_file, "exit %lu\n", exit_code);
  fclose(log_file);
  return (int)exit_code;
}
