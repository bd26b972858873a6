/*
 * Turns the command line into a ParsedOptions. CLI11 writes most values straight into the
 * AppOptions inside the result and checks single values and simple exclusions while it parses;
 * rules that join several options are checked by hand afterwards. A few values are copied over
 * only at the end, because whether the option was given matters as much as its value. Each early
 * return sets both exitCode and output, while a normal return leaves exitCode at -1, so the caller
 * goes on. Nothing is printed here.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

namespace {
// An empty --data-dir would put the save beside whatever the current folder is.
CLI::Validator NonEmptyFolder() {
  // A CLI11 validator accepts a value by returning an empty string; a non-empty one is the error
  // text and makes the parse fail. "DIR" is the description the help shows.
  return CLI::Validator(
      [](std::string& dir) { return dir.empty() ? std::string("the data folder must not be empty") : std::string(); },
      "DIR");
}
constexpr const char* kTitle = "Tindle Sort! — sort the coloured blocks into stacks of one colour.";
}

ParsedOptions ParseOptions(int argc, char** argv) {
  ParsedOptions out;
  // A reference into the result, so the options bound below fill `out` during the parse. The bound
  // fields must outlive app.parse, and a field whose option is absent keeps its default from
  // AppOptions.
  AppOptions& o = out.options;
  CLI::App app{kTitle, "tindle"};
  app.set_version_flag("--version", std::string("Tindle Sort! ") + TINDLE_VERSION);
  app.add_flag("--headless", o.headless, "Run without a window, on a virtual clock at 60 frames per second");
  app.add_option("--script", o.script, "Drive the run with a script (tap, tapxy, button, key, wait, frames, dump, screenshot)")
      ->check(CLI::ExistingFile);
  app.add_option("--data-dir", o.dataDir, "Folder for the save file and settings (default: the per-user data folder)")
      ->check(NonEmptyFolder());
  auto* levelFileOpt = app.add_option("--level-file", o.levelFile, "Play one level file")->check(CLI::ExistingFile);
  // The exclusion holds whichever of the two comes first on the command line; giving both is a
  // parse error and ends with exit code 2.
  app.add_option("--level-code", o.levelCode, "Play the level of a share code (tindle-tools code encode FILE)")
      ->excludes(levelFileOpt);
  // The file is optional, so a bare --editor leaves editorFile empty. The option pointer is kept
  // because only it tells that case from no --editor at all.
  auto* editorOpt = app.add_option("--editor", o.editorFile,
                                   "Open the level studio on FILE (made when it does not exist yet), or on the "
                                   "--level-code board")
                        ->expected(0, 1)
                        ->type_name("[FILE]")
                        ->excludes(levelFileOpt);
  auto* replayOpt = app.add_option("--replay", o.replay,
                                   "Play a replay file (one move a line: FROM>TO, key, hidden, undo) on the --level-file "
                                   "or --level-code board");
  // Parsed into a plain integer first: 0 is a valid time, so the value alone can't show whether
  // --now was given.
  int64_t now = 0;
  auto* nowOpt = app.add_option("--now", now, "Local clock at start, in seconds since 1970 (for reproducible runs)")
                     ->check(CLI::Range(int64_t(0), int64_t(253402300799)));
  app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame when the run ends");
  app.add_flag("--demo", o.demo, "Show the interface showcase (popup, toasts, flying icons) instead of a level");
  // Level index 0 is valid too, so `intro` is copied to the optional only when introOpt was seen.
  int32_t intro = 0;
  auto* introOpt = app.add_option("--intro", intro, "Show the mechanic introduction of a zero-based level index over its board")
                       ->check(CLI::Range(0, 100000));
  app.add_flag("--build-video", o.buildVideo, "Filming mode: no adverts, vibration or reports (BUILD_VIDEO)");
  app.add_flag("--build-video-edt", o.buildVideoEdt,
               "Video editor mode: the gold button opens the video editor (BUILD_VIDEO_EDT)");
  app.add_option("--config-url", o.configUrl, "Remote config file to fetch at start (http or https; overrides online.json)");
  app.add_option("--archive-url", o.archiveUrl,
                 "Folder of the level archives, ending in / (default: the config's folder + DataMap/)");
  app.add_flag("--profile-startup", o.profileStartup, "Print how long each start-up phase took, up to the first frame shown");
  auto* exportOpt = app.add_option("--export-save", o.exportSave,
                                   "Write the save, the settings and the level stats to FILE (one JSON file) and stop")
                        ->type_name("FILE");
  app.add_option("--import-save", o.importSave,
                 "Replace the save, the settings and the level stats with those of FILE (made by --export-save) and "
                 "stop; the data before it is copied to backups/ in the data folder")
      ->type_name("FILE")
      ->excludes(exportOpt);
  app.footer(
      "Your save (userdata.dat), settings (prefs.json) and level stats (level_stats.json) live in the data folder:\n"
      "  $XDG_DATA_HOME/Tindle/TindleSort/, or ~/.local/share/Tindle/TindleSort/ when XDG_DATA_HOME is unset or empty\n"
      "  (--data-dir DIR chooses another).\n"
      "Back them up with:                  tindle --export-save FILE\n"
      "and bring them back (game closed):  tindle --import-save FILE\n"
      "(the data before an import is copied to backups/ in the data folder).\n"
      "One game plays on a data folder at a time; a second one on the same folder does not start.");
  auto* soakOpt = app.add_option("--soak", o.soakSeconds,
                                 "Play a random session for SECONDS (headless), checking the state after every step; "
                                 "a fault stops it with its seed and step")
                      ->check(CLI::Range(0.001, 1e7))
                      ->type_name("SECONDS");
  // --seed without --soak is refused by the parse itself, not by the checks further down.
  app.add_option("--seed", o.soakSeed, "The soak's random session (default 1)")->needs(soakOpt);
  // The width and height pointers are kept for sizeGiven: --width 540 equals the default and still
  // counts as a given size.
  auto* widthOpt = app.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(200, 8192));
  auto* heightOpt = app.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(200, 8192));
  app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen (F11 switches)");
  app.add_option("--renderer", o.renderer,
                 "How the window draws: gpu (accelerated), software (SDL's own), or auto (the faster one here)")
      ->check(CLI::IsMember({"auto", "software", "gpu"}));
  // CLI11 reports help and version by throwing, and both exceptions derive from ParseError. Their
  // handlers must stay ahead of the general one, or --help would end as an error with code 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    out.exitCode = 0;
    out.output = app.help();
    return out;
  } catch (const CLI::CallForVersion& e) {
    out.exitCode = 0;
    out.output = app.version() + "\n";
    return out;
  } catch (const CLI::ParseError& e) {
    out.exitCode = 2;
    out.output = std::string("tindle: ") + e.what() + "\nRun with --help for more information.\n";
    return out;
  }
  // An option tests true when it appeared on the command line. From here on the first broken rule
  // returns, so the order of these checks decides which message a line with several mistakes gets.
  if (*soakOpt && !o.headless) {
    out.exitCode = 2;
    out.output = "tindle: --soak needs --headless\nRun with --help for more information.\n";
    return out;
  }
  if (*soakOpt && !o.script.empty()) {
    out.exitCode = 2;
    out.output = "tindle: --soak plays its own session; it takes no --script\nRun with --help for more information.\n";
    return out;
  }
  // Looks at the level strings, either of which will do; the parse has already refused a line with
  // both.
  if (*replayOpt && !PlaysOneLevel(o)) {
    out.exitCode = 2;
    out.output = "tindle: --replay needs --level-file or --level-code\nRun with --help for more information.\n";
    return out;
  }
  o.editor = bool(*editorOpt);
  // A --level-file was already refused beside --editor during the parse, while --level-code stays
  // allowed. So --editor --level-code CODE --replay FILE passes the replay check above and is
  // stopped here.
  if (o.editor && (*replayOpt || *soakOpt || o.demo || *introOpt)) {
    out.exitCode = 2;
    out.output = "tindle: --editor takes no --replay, --soak, --demo or --intro\nRun with --help for more information.\n";
    return out;
  }
  // Reached only when every check has passed. Without --now or --intro the optionals stay empty,
  // which differs from holding 0.
  if (*nowOpt) o.now = now;
  o.sizeGiven = *widthOpt || *heightOpt;
  if (*introOpt) o.intro = intro;
  return out;
}
