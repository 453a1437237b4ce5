// Runs end-to-end scenarios against the real sensor binary, natively or as a
// Windows executable under Wine.
//
// A scenario file holds cases; each case lays out its input files in a fresh
// working directory, runs the program there and compares the whole standard
// output, the exit code and the files the run leaves behind.
//
//   # a comment
//   define NAME ... end-define      directives reused by `use NAME`
//   === name of the case
//   only wine | only native         run the case in one mode only
//   only linked                     not when the runner binds a loaded library
//   only sequential                 not when the runner is given --ini-line
//                                   Parallel=... (turns in an unknown order)
//   only api NAME                   only when the runner's --api is NAME
//   depends-on AXIS...              the twins whose axis can change the
//                                   case's outcome: library, api, parallel,
//                                   bitness, or `nothing`; without the
//                                   directive, every axis (see --axes)
//   cwd PATH                        run in this folder of the working directory
//   env NAME VALUE [esc]            a variable in the program's environment
//                                   (under Wine, Wine hands it to the Windows
//                                   program); VALUE may stand in double quotes
//                                   ("" is an empty value), `esc` reads it with
//                                   the esc rules. Variables whose names begin
//                                   with prtg_ (any letter case) are never
//                                   taken from the runner's own environment
//   arg TEXT                        one argument, the rest of the line verbatim
//   arg-repeat CHAR COUNT           one argument of COUNT copies of CHAR
//   file PATH [MODS] <<END          a file, its lines up to the line END
//   file PATH gen COUNT TEXT        a file of COUNT copies of TEXT (esc rules)
//   file-more PATH [MODS] <<END     more of a file laid out above, after it
//   file-more PATH gen COUNT TEXT   more of it: COUNT copies of TEXT
//   dir PATH                        an empty directory
//   fifo PATH                       a named pipe (POSIX only)
//   symlink PATH TARGET             a symbolic link
//   hardlink PATH FILE              a second name of the laid-out FILE
//   resize PATH SIZE                a laid-out file made SIZE bytes long: zero
//                                   bytes added take no room on disk, so a
//                                   case may lay out gigabytes
//   chmod PATH OCTAL                the mode of a laid-out path (`.`: the
//                                   working directory), set last
//   stdout [MODS] <<END             the expected standard output
//   stdout-more [MODS] <<END        more of it, after what is expected so far
//   stdout-more gen COUNT TEXT      more of it: COUNT copies of TEXT (esc rules)
//   output-to WHERE                 standard output is not the runner's pipe:
//                                   `closed`, `full` (/dev/full), `gone` (a
//                                   pipe whose reader has gone), `slow` (a
//                                   non-blocking pipe, read from 0.3 s on,
//                                   4 KiB each 10 ms), `stuck` (a non-blocking
//                                   pipe read only after the program has
//                                   ended); under Wine, Wine's
//   block-signals                   the program starts with every signal blocked
//   ignore-sigpipe                  the program starts with SIGPIPE ignored
//   exit N                          the expected exit code
//   max-seconds N                   the run ends within N seconds
//   expect-file PATH [MODS] <<END   a file that must exist with this content
//   expect-absent PATH              a file that must not exist
//   expect-dir PATH                 a folder that must still be there
//   expect-unchanged PATH           a laid-out file that must be untouched
//   expect-same PATH OTHER          two files with the same bytes after the run
//   expect-nowhere TEXT             TEXT in neither the output nor any file left
//   expect-calls [MODS] <<END       the whole sequence of calls the built-in
//                                   library received, one line each (see
//                                   rfcsim/call_record.h); the record's file
//                                   is removed before the files left are seen
//   expect-round-trips N            the round trips to the systems the
//                                   built-in library counted in its ledger
//   agree-with-check                the same set-up once more with --check
//                                   before the arguments: the check's result
//                                   line must say what the run did (it
//                                   logged on, or stopped before its logon
//                                   with the error the check names, or
//                                   logged on and failed)
//   library KEY PATH                a copy of the library the runner was given
//                                   as --library-file KEY=FILE
//   use NAME                        the directives of a definition
//
// MODS: `nonl` (no line end after the last line), `esc` (\n \r \t \\ \xHH),
// `sysnl` (line ends as the sensor writes a text file for an administrator:
// CR LF under Wine, LF natively),
// `utf16le` / `utf16be` (the text, each byte a Latin-1 character, written as
// UTF-16 after its byte-order mark, as Notepad's "Unicode" saves a file).
// Any directive may carry `.wine` or `.native` to apply in that mode only,
// `.x86` or `.x64` to apply only to a Windows program of that bitness,
// and `.api-NAME` to apply only when the runner's --api is NAME (several
// suffixes: all must hold). A later `stdout` replaces an earlier one, so a
// case gives the common output first and another API's output after it:
// `stdout.api-netweaver <<END`.
// Numbers must be whole (`exit 1x` is an error). A malformed directive, an
// unknown keyword or suffix, a block or definition without its end: the
// runner names the file and line and stops with exit code 2.
// PATH is relative to the working directory; `bin/...` is the executable's
// folder (where Kestrovan.ini lives); `C:/...` is the Wine prefix's C: drive.
// The working directory is drive D: under Wine and its current directory.
// Paths may leave it (`../outside/victim`): the case folder holds it.
// Everything is laid out with the umask 022, whatever the runner's caller
// set, so that modes are the same on every machine.
// Expected texts may hold {{TIME}} (HH:MM:SS) and {{*}} (anything on a line);
// {{VERSION}} stands for the version text given as --version-text.
//
// A twin is a pass of the scenarios that varies some axes from the plain
// native or Wine pass: --axes LIST names them (comma-separated, of library,
// api, parallel, bitness). It runs only the cases that depend on every axis
// it varies; a pass without --axes runs them all.
//
// With --rfc-library FILE every case runs through that library, loaded at
// run time: the runner copies it beside the executable and puts its name as
// "RfcLibrary=" at the top of bin/Kestrovan.ini (unless the case's file has
// an RfcLibrary line of its own); --ini-line puts any other setting there,
// such as "Parallel=4" (again unless the case's file sets it). --api NAME
// (default "classic") names the RFC API the program
// under test binds, for `only api` and the `.api-NAME` suffix. Every case also checks the built-in
// library's ledger: a run that ends by itself leaves no connection and no table (through the
// NetWeaver API: no function handle) open, a run ended by the fatal-error report no connection
// (with --ini-line Parallel=... not even that: the report ends the process while other turns hold
// their connections).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Line {
  std::string text;
  int number;
};

struct ScenarioFile {
  std::string path;
  std::string content;
};

struct Case {
  std::string name;
  std::string source;
  std::vector<std::string> arguments;
  std::vector<ScenarioFile> files;
  std::vector<std::string> dirs;
  std::vector<std::string> fifos;
  std::vector<std::pair<std::string, std::string>> symlinks;
  std::vector<std::pair<std::string, std::string>> hardlinks;
  std::vector<std::pair<std::string, std::string>> modes;
  std::vector<std::pair<std::string, std::uintmax_t>> sizes;
  std::vector<std::pair<std::string, std::string>> same_files;
  std::vector<std::string> secrets;
  bool has_stdout = false;
  std::string expected_stdout;
  int expected_exit = 0;
  bool has_exit = false;
  std::vector<ScenarioFile> expected_files;
  std::vector<std::string> absent_files;
  std::vector<std::string> expected_dirs;
  std::vector<std::string> unchanged_files;
  std::vector<std::pair<std::string, std::string>> libraries;  // key, path
  bool linked_only = false;
  bool sequential_only = false;
  std::set<std::string> axes = {"library", "api", "parallel", "bitness"};  // depends-on
  std::string api;                                                         // "": every API
  bool has_calls = false;
  std::string expected_calls;
  bool agree_with_check = false;
  double max_seconds = 0;                // 0: no bound beyond the runner's own
  long expected_round_trips = -1;        // -1: not checked
  std::string skip_mode;                 // "wine" or "native": skip in that mode
  std::string cwd;                       // below the working directory
  std::vector<std::string> environment;  // "NAME=VALUE" of `env`
  std::string output_to;                 // "" (the runner's pipe) or an `output-to` place
  bool block_signals = false;
  bool ignore_sigpipe = false;
};

struct Failure {
  std::string what;
};

// What a twin may vary from the plain pass.
const std::set<std::string> kAxes = {"library", "api", "parallel", "bitness"};

std::string unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out.push_back(text[i]);
      continue;
    }
    char next = text[++i];
    switch (next) {
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case '\\':
        out.push_back('\\');
        break;
      case 'x':
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
          throw std::invalid_argument("\\x without two hexadecimal digits");
        }
        out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
        i += 2;
        break;
      default:
        out.push_back('\\');
        out.push_back(next);
    }
  }
  return out;
}

std::vector<std::string> tokenize(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::string token;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') token.push_back(line[i++]);
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ') token.push_back(line[i++]);
    }
    tokens.push_back(token);
  }
  return tokens;
}

// "x86" or "x64" for a Windows program (the machine of its PE header), empty
// for anything else.
std::string windows_bitness(const fs::path& exe) {
  std::ifstream in(exe, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (head.size() < 0x40 || head.compare(0, 2, "MZ") != 0) return "";
  auto byte = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(head[at]));
  };
  std::size_t pe = byte(0x3C) | byte(0x3D) << 8 | byte(0x3E) << 16 | byte(0x3F) << 24;
  if (pe + 6 > head.size() || head.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return "";
  unsigned machine = byte(pe + 4) | byte(pe + 5) << 8;
  return machine == 0x014C ? "x86" : machine == 0x8664 ? "x64" : "";
}

class Parser {
 public:
  Parser(std::string source, std::vector<Line> lines, std::string mode, std::string api,
         std::string version)
      : source_(std::move(source)),
        lines_(std::move(lines)),
        mode_(std::move(mode)),
        api_(std::move(api)),
        version_(std::move(version)) {}

  void set_bitness(std::string bitness) { bitness_ = std::move(bitness); }

  std::vector<Case> parse() {
    std::vector<Case> cases;
    while (pos_ < lines_.size()) {
      const Line& line = lines_[pos_++];
      if (line.text.empty() || line.text[0] == '#') continue;
      if (line.text.rfind("define ", 0) == 0) {
        read_definition(line, line.text.substr(7));
      } else if (line.text.rfind("=== ", 0) == 0) {
        cases.push_back(Case{});
        cases.back().name = line.text.substr(4);
        cases.back().source = source_ + ":" + std::to_string(line.number);
      } else if (cases.empty()) {
        error(line, "directive outside a case");
      } else {
        apply(cases.back(), line);
      }
    }
    return cases;
  }

 private:
  [[noreturn]] void error(const Line& line, const std::string& what) {
    std::cerr << source_ << ":" << line.number << ": " << what << "\n";
    std::exit(2);
  }

  // The content of the file at `path` the case lays out so far.
  std::string& laid_out(const Line& line, Case& c, const std::string& path) {
    for (auto file = c.files.rbegin(); file != c.files.rend(); ++file) {
      if (file->path == path) return file->content;
    }
    error(line, "file-more before any file " + path);
  }

  void read_definition(const Line& line, const std::string& name) {
    std::vector<Line> body;
    while (pos_ < lines_.size() && lines_[pos_].text != "end-define")
      body.push_back(lines_[pos_++]);
    if (pos_ >= lines_.size()) error(line, "definition " + name + " without end-define");
    ++pos_;
    definitions_[name] = body;
  }

  // A whole number in `base`, or an error naming the line.
  unsigned long number(const Line& line, const std::string& token, int base = 10) {
    std::size_t used = 0;
    unsigned long value = 0;
    try {
      value = std::stoul(token, &used, base);
    } catch (const std::exception&) {
      used = 0;
    }
    if (token.empty() || used != token.size() || token[0] == '-' || token[0] == '+')
      error(line, "bad number " + token);
    return value;
  }

  // The token at `index`, or an error naming the line.
  const std::string& argument(const Line& line, const std::vector<std::string>& tokens,
                              std::size_t index) {
    if (index >= tokens.size()) error(line, "missing argument");
    return tokens[index];
  }

  // The block after a `<<MARK` directive.
  std::string read_block(const Line& line, const std::vector<std::string>& tokens,
                         std::vector<Line>& lines, std::size_t& pos) {
    std::string mark;
    bool nonl = false, esc = false, little = false, big = false, sysnl = false;
    for (const std::string& token : tokens) {
      if (token.rfind("<<", 0) == 0) mark = token.substr(2);
      if (token == "nonl") nonl = true;
      if (token == "esc") esc = true;
      if (token == "sysnl") sysnl = true;
      if (token == "utf16le") little = true;
      if (token == "utf16be") big = true;
    }
    if (mark.empty()) error(line, "missing <<MARK");
    std::string content;
    bool first = true;
    while (true) {
      if (pos >= lines.size()) error(line, "block without its end mark " + mark);
      const Line& next = lines[pos++];
      if (next.text == mark) break;
      if (!first) content += "\n";
      content += next.text;
      first = false;
    }
    if (!nonl && !first) content += "\n";
    for (std::size_t at; (at = content.find("{{VERSION}}")) != std::string::npos;) {
      content.replace(at, 11, version_);
    }
    if (esc) content = unescape(content);
    if (sysnl && mode_ == "wine") {
      for (std::size_t at = 0; (at = content.find('\n', at)) != std::string::npos; at += 2) {
        content.insert(at, 1, '\r');
      }
    }
    if (little || big) content = utf16(content, little);
    return content;
  }

  // `text`, each byte a Latin-1 character, as UTF-16 after its byte-order mark.
  static std::string utf16(const std::string& text, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : text) {
      out += little ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return out;
  }

  void apply(Case& c, const Line& line) { apply_in(c, line, lines_, pos_); }

  // Whether a directive with `suffixes` (".wine", ".api-netweaver", ...)
  // applies in this run.
  bool applies_here(const Line& line, std::string& keyword) {
    bool applies = true;
    for (std::size_t dot; (dot = keyword.rfind('.')) != std::string::npos;) {
      std::string suffix = keyword.substr(dot + 1);
      keyword.resize(dot);
      if (suffix == "wine" || suffix == "native") {
        applies = applies && mode_ == suffix;
      } else if (suffix == "x86" || suffix == "x64") {
        applies = applies && bitness_ == suffix;
      } else if (suffix.rfind("api-", 0) == 0 && suffix.size() > 4) {
        applies = applies && api_ == suffix.substr(4);
      } else {
        error(line, "unknown suffix ." + suffix);
      }
    }
    return applies;
  }

  void apply_in(Case& c, const Line& line, std::vector<Line>& lines, std::size_t& pos) {
    try {
      apply_directive(c, line, lines, pos);
    } catch (const std::exception& e) {
      // Escapes such as \xZZ, and whatever else a directive cannot take.
      error(line, std::string("malformed directive: ") + e.what());
    }
  }

  void apply_directive(Case& c, const Line& line, std::vector<Line>& lines, std::size_t& pos) {
    std::string text = line.text;
    std::string keyword = text.substr(0, text.find(' '));
    std::string rest = text.size() > keyword.size() ? text.substr(keyword.size() + 1) : "";
    bool applies = applies_here(line, keyword);
    std::vector<std::string> tokens = tokenize(rest);
    auto at = [&](std::size_t index) -> const std::string& {
      return argument(line, tokens, index);
    };
    if (keyword == "arg") {
      if (applies) c.arguments.push_back(rest);
    } else if (keyword == "arg-repeat") {
      unsigned long count = number(line, at(1));
      if (applies) c.arguments.push_back(std::string(count, at(0)[0]));
    } else if (keyword == "only") {
      const std::string& what = at(0);
      if (what == "linked") {
        c.linked_only = true;
      } else if (what == "sequential") {
        c.sequential_only = true;
      } else if (what == "api") {
        c.api = at(1);
      } else if (what == "wine" || what == "native") {
        c.skip_mode = what == "wine" ? "native" : "wine";
      } else {
        error(line, "unknown only " + what);
      }
    } else if (keyword == "agree-with-check") {
      if (!tokens.empty()) error(line, "agree-with-check takes nothing");
      if (applies) c.agree_with_check = true;
    } else if (keyword == "depends-on") {
      if (tokens.empty()) error(line, "depends-on needs an axis or nothing");
      c.axes.clear();
      for (const std::string& axis : tokens) {
        if (axis == "nothing" && tokens.size() == 1) continue;
        if (!kAxes.count(axis)) error(line, "unknown axis " + axis);
        c.axes.insert(axis);
      }
    } else if (keyword == "max-seconds") {
      std::size_t used = 0;
      double seconds = std::stod(at(0), &used);
      if (used != at(0).size() || seconds <= 0) error(line, "bad number " + at(0));
      if (applies) c.max_seconds = seconds;
    } else if (keyword == "expect-round-trips") {
      unsigned long trips = number(line, at(0));
      if (applies) c.expected_round_trips = static_cast<long>(trips);
    } else if (keyword == "library") {
      if (applies) c.libraries.push_back({at(0), at(1)});
    } else if (keyword == "cwd") {
      if (applies) c.cwd = at(0);
    } else if (keyword == "env") {
      const std::string& name = at(0);
      std::string value = at(1);
      if (tokens.size() > 3 || (tokens.size() == 3 && tokens[2] != "esc"))
        error(line, "env takes NAME VALUE [esc]");
      if (name.empty() || name.find('=') != std::string::npos) error(line, "bad name " + name);
      if (tokens.size() == 3) value = unescape(value);
      if (value.find('\0') != std::string::npos) error(line, "a zero byte in " + name);
      if (applies) c.environment.push_back(name + "=" + value);
    } else if (keyword == "exit") {
      unsigned long code = number(line, at(0));
      if (code > 255) error(line, "bad exit code " + at(0));
      if (applies) {
        c.expected_exit = static_cast<int>(code);
        c.has_exit = true;
      }
    } else if (keyword == "dir") {
      if (applies) c.dirs.push_back(at(0));
    } else if (keyword == "fifo") {
      if (applies) c.fifos.push_back(at(0));
    } else if (keyword == "symlink") {
      if (applies) c.symlinks.push_back({at(0), at(1)});
    } else if (keyword == "hardlink") {
      if (applies) c.hardlinks.push_back({at(0), at(1)});
    } else if (keyword == "resize") {
      unsigned long size = number(line, at(1));
      if (applies) c.sizes.push_back({at(0), size});
    } else if (keyword == "chmod") {
      if (at(1).size() > 4 || number(line, at(1), 8) > 07777) error(line, "bad mode " + at(1));
      if (applies) c.modes.push_back({at(0), at(1)});
    } else if (keyword == "expect-same") {
      if (applies) c.same_files.push_back({at(0), at(1)});
    } else if (keyword == "expect-nowhere") {
      if (applies) c.secrets.push_back(rest);
    } else if (keyword == "expect-absent") {
      if (applies) c.absent_files.push_back(at(0));
    } else if (keyword == "expect-dir") {
      if (applies) c.expected_dirs.push_back(at(0));
    } else if (keyword == "expect-unchanged") {
      if (applies) c.unchanged_files.push_back(at(0));
    } else if (keyword == "output-to") {
      if (applies) c.output_to = at(0);
    } else if (keyword == "block-signals") {
      if (applies) c.block_signals = true;
    } else if (keyword == "ignore-sigpipe") {
      if (applies) c.ignore_sigpipe = true;
    } else if (keyword == "stdout-more" && tokens.size() >= 1 && tokens[0] == "gen") {
      unsigned long count = number(line, at(1));
      std::string piece = unescape(at(2));
      for (unsigned long i = count; i > 0; --i)
        if (applies) c.expected_stdout += piece;
    } else if (keyword == "stdout-more") {
      std::string content = read_block(line, tokens, lines, pos);
      if (applies) c.expected_stdout += content;
    } else if ((keyword == "file" || keyword == "file-more") && tokens.size() >= 2 &&
               tokens[1] == "gen") {
      unsigned long count = number(line, at(2));
      std::string piece = unescape(at(3));
      std::string content;
      for (unsigned long i = count; i > 0; --i) content += piece;
      if (!applies) return;
      if (keyword == "file") c.files.push_back({tokens[0], content});
      if (keyword == "file-more") laid_out(line, c, tokens[0]) += content;
    } else if (keyword == "file-more") {
      at(0);
      std::string content = read_block(line, tokens, lines, pos);
      if (applies) laid_out(line, c, tokens[0]) += content;
    } else if (keyword == "file" || keyword == "expect-file" || keyword == "stdout" ||
               keyword == "expect-calls") {
      if (keyword == "file" || keyword == "expect-file") at(0);
      std::string content = read_block(line, tokens, lines, pos);
      if (!applies) return;
      if (keyword == "file") c.files.push_back({tokens.at(0), content});
      if (keyword == "expect-file") c.expected_files.push_back({tokens.at(0), content});
      if (keyword == "stdout") {
        c.expected_stdout = content;
        c.has_stdout = true;
      }
      if (keyword == "expect-calls") {
        c.expected_calls = content;
        c.has_calls = true;
      }
    } else if (keyword == "use") {
      auto found = definitions_.find(rest);
      if (found == definitions_.end()) error(line, "unknown definition " + rest);
      std::vector<Line> body = found->second;
      std::size_t inner = 0;
      while (inner < body.size()) {
        Line directive = body[inner++];
        if (directive.text.empty() || directive.text[0] == '#') continue;
        apply_in(c, directive, body, inner);
      }
    } else {
      error(line, "unknown directive " + keyword);
    }
  }

  std::string source_;
  std::vector<Line> lines_;
  std::string mode_;
  std::string bitness_;  // "x86" or "x64" for a Windows program, else empty
  std::string api_;
  std::string version_;
  std::size_t pos_ = 0;
  std::map<std::string, std::vector<Line>> definitions_;
};

// Matches `actual` against `expected`, where {{TIME}} stands for HH:MM:SS and
// {{*}} for any characters up to the end of a line.
bool matches(const std::string& expected, std::size_t e, const std::string& actual, std::size_t a) {
  while (e < expected.size()) {
    if (expected.compare(e, 8, "{{TIME}}") == 0) {
      if (a + 8 > actual.size()) return false;
      for (int i = 0; i < 8; ++i) {
        char c = actual[a + i];
        bool colon = i == 2 || i == 5;
        if (colon ? c != ':' : (c < '0' || c > '9')) return false;
      }
      e += 8;
      a += 8;
      continue;
    }
    if (expected.compare(e, 5, "{{*}}") == 0) {
      e += 5;
      for (std::size_t end = a;; ++end) {
        if (matches(expected, e, actual, end)) return true;
        if (end >= actual.size() || actual[end] == '\n') return false;
      }
    }
    if (a >= actual.size() || expected[e] != actual[a]) return false;
    ++e;
    ++a;
  }
  return a == actual.size();
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_file(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string show(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c >= 0x7f) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
      out += buffer;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out.size() > 4000 ? out.substr(0, 4000) + "...(cut)" : out;
}

struct Result {
  std::string out;
  std::string err;
  int exit_code = -1;
  bool timed_out = false;
};

// In the child: standard output and error to the pipes, or where the case
// puts standard output; the case's signals and environment; then the
// program. Never returns.
[[noreturn]] void exec_child(const std::vector<std::string>& command, const fs::path& cwd,
                             const std::vector<std::string>& environment, const Case& c,
                             int out_pipe[2], int err_pipe[2], int gone_pipe[2]) {
  if (chdir(cwd.c_str()) != 0) _exit(127);
  dup2(out_pipe[1], 1);
  dup2(err_pipe[1], 2);
  int devnull = open("/dev/null", O_RDONLY);
  dup2(devnull, 0);
  close(out_pipe[0]);
  close(err_pipe[0]);
  if (c.output_to == "closed") close(1);
  if (c.output_to == "full") dup2(open("/dev/full", O_WRONLY), 1);
  if (c.output_to == "gone") dup2(gone_pipe[1], 1);
  if (c.output_to == "slow" || c.output_to == "stuck") fcntl(1, F_SETFL, O_NONBLOCK);
  close(gone_pipe[1]);
  if (c.ignore_sigpipe) signal(SIGPIPE, SIG_IGN);
  if (c.block_signals) {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, nullptr);
  }
  // PRTG's variables come from the case alone, never from the runner's
  // caller.
  std::vector<std::string> inherited;
  for (char** variable = environ; *variable; ++variable) {
    std::string name(*variable, std::strcspn(*variable, "="));
    std::string lower;
    for (char ch : name)
      lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    if (lower.rfind("prtg_", 0) == 0) inherited.push_back(name);
  }
  for (const std::string& name : inherited) unsetenv(name.c_str());
  for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
  std::vector<char*> argv;
  for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Reads the child's output and error until it ends, or kills it after
// `timeout_seconds`; the case's `output-to` says how standard output is read.
void collect(pid_t pid, int out_fd, int err_fd, int timeout_seconds, const Case& c,
             Result& result) {
  // Wine's helper processes may inherit the pipes and outlive the program, so
  // the end of the program, not the end of the pipes, ends the reading.
  fcntl(out_fd, F_SETFL, O_NONBLOCK);
  fcntl(err_fd, F_SETFL, O_NONBLOCK);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  char buffer[65536];
  auto drain = [&](int fd, std::string& sink, std::size_t piece = sizeof buffer) {
    bool any = false;
    ssize_t count;
    while ((count = read(fd, buffer, piece)) > 0) {
      sink.append(buffer, static_cast<std::size_t>(count));
      any = true;
      if (piece < sizeof buffer) break;
    }
    return any;
  };
  // `slow`: the pipe fills before the first read, then takes 4 KiB each 10 ms.
  const auto slow_start = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  int status = 0;
  while (true) {
    bool out_read = false;
    if (c.output_to == "slow") {
      if (std::chrono::steady_clock::now() > slow_start) out_read = drain(out_fd, result.out, 4096);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else if (c.output_to != "stuck") {
      out_read = drain(out_fd, result.out);
    }
    bool err_read = drain(err_fd, result.err);
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      drain(out_fd, result.out);
      drain(err_fd, result.err);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.timed_out = true;
      break;
    }
    if (!out_read && !err_read) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Result run_process(const std::vector<std::string>& command, const fs::path& cwd,
                   const std::vector<std::string>& environment, int timeout_seconds,
                   const Case& c) {
  int out_pipe[2], err_pipe[2], gone_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0 || pipe(gone_pipe) != 0) {
    perror("pipe");
    std::exit(2);
  }
  close(gone_pipe[0]);  // `output-to gone`: a pipe with no reader
  pid_t pid = fork();
  if (pid == 0) exec_child(command, cwd, environment, c, out_pipe, err_pipe, gone_pipe);
  close(out_pipe[1]);
  close(err_pipe[1]);
  close(gone_pipe[1]);
  Result result;
  collect(pid, out_pipe[0], err_pipe[0], timeout_seconds, c, result);
  close(out_pipe[0]);
  close(err_pipe[0]);
  return result;
}

std::string fold_crlf(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

struct Runner {
  std::string mode;             // "native" or "wine"
  std::string api = "classic";  // the RFC API the program binds
  fs::path exe;
  fs::path prefix;  // Wine prefix
  fs::path root;    // the case folder, laid anew for every case
  std::string wine = "wine";
  fs::path rfc_library;                           // bound by every case when set
  std::vector<std::string> ini_lines;             // put first into every Kestrovan.ini
  std::map<std::string, fs::path> library_files;  // for `library KEY PATH`

  fs::path work() const { return root / "work"; }
  fs::path bin() const { return root / "bin"; }

  fs::path place(const std::string& path) const {
    if (path.rfind("bin/", 0) == 0) return bin() / path.substr(4);
    if (path.rfind("C:/", 0) == 0) return prefix / "drive_c" / path.substr(3);
    return work() / path;
  }

  void prepare() {
    fs::remove_all(root);
    fs::create_directories(work());
    fs::create_directories(bin());
    fs::path target = bin() / exe.filename();
    std::error_code ignored;
    fs::create_hard_link(exe, target, ignored);
    if (ignored) fs::copy_file(exe, target);
    if (mode == "wine") {
      fs::path drive_d = prefix / "dosdevices" / "d:";
      fs::remove(drive_d);
      fs::create_directory_symlink(work(), drive_d);
      fs::remove(prefix / "drive_c" / "PRTG_Path.Txt");
    }
  }

  static constexpr const char* kLedger = ".rfcsim-ledger";
  static constexpr const char* kCallRecord = ".rfcsim-calls";

  // The setting a "Name=Value" line sets, upper case; empty for other lines.
  static std::string setting_name(std::string_view line) {
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return "";
    std::string name;
    for (char c : line.substr(0, equals)) {
      if (c != ' ' && c != '\t') name.push_back(static_cast<char>(std::toupper(c)));
    }
    return name.empty() || name[0] == '#' || name[0] == ';' ? "" : name;
  }

  // Puts the runner's settings first into Kestrovan.ini (after a byte-order
  // mark the case may have put there): the library, copied beside the
  // executable, and the --ini-line lines. A setting the case gives itself is
  // left to the case's line alone, so that the file names no setting twice.
  void put_settings() {
    fs::path ini = bin() / "Kestrovan.ini";
    std::string content = fs::exists(ini) ? read_file(ini) : "";
    std::vector<std::string> own;
    for (std::size_t at = 0; at < content.size();) {
      std::size_t end = std::min(content.find_first_of("\r\n", at), content.size());
      own.push_back(setting_name(std::string_view(content).substr(at, end - at)));
      at = end + 1;
    }
    auto given_by_case = [&](const std::string& line) {
      return std::find(own.begin(), own.end(), setting_name(line)) != own.end();
    };
    std::string lines;
    if (!rfc_library.empty()) {
      fs::copy_file(rfc_library, bin() / rfc_library.filename(),
                    fs::copy_options::overwrite_existing);
      const std::string line = "RfcLibrary=" + rfc_library.filename().string();
      if (!given_by_case(line)) lines += line + "\n";
    }
    for (const std::string& line : ini_lines) {
      if (!given_by_case(line)) lines += line + "\n";
    }
    std::string bom = content.rfind("\xEF\xBB\xBF", 0) == 0 ? content.substr(0, 3) : "";
    write_file(ini, bom + lines + content.substr(bom.size()));
  }

  // The built-in library's ledger of what the run left open; removed so that
  // the case sees only the files of the sensor itself.
  // With `expect-round-trips` it also holds the round trips the run made.
  void check_ledger(const Case& c, const fs::path& ledger, int exit_code,
                    std::vector<Failure>& failures) const {
    bool parallel = false;
    for (const std::string& line : ini_lines)
      parallel = parallel || line.rfind("Parallel=", 0) == 0;
    if (!fs::exists(ledger)) {
      if (c.expected_round_trips >= 0) failures.push_back({"the library wrote no ledger"});
      return;
    }
    std::ifstream in(ledger);
    std::string line;
    unsigned long round_trips = 0;
    while (std::getline(in, line)) {
      std::size_t trips_at = line.find(" round_trips=");
      if (trips_at != std::string::npos)
        round_trips += std::strtoul(line.c_str() + trips_at + 13, nullptr, 10);
      // "connections=N tables=M round_trips=R" from the classic library,
      // "connections=N functions=M round_trips=R" from the NetWeaver one:
      // tables and function handles are held alike; round trips are no leak.
      unsigned long connections = 0, tables = 0;
      if (std::sscanf(line.c_str(), "connections=%lu tables=%lu", &connections, &tables) != 2 &&
          std::sscanf(line.c_str(), "connections=%lu functions=%lu", &connections, &tables) != 2) {
        failures.push_back({"unreadable ledger line: " + line});
      } else if (exit_code == 1 && parallel) {
        // The fatal error ended the process in the middle of other turns.
      } else if (connections != 0 || (exit_code != 1 && tables != 0)) {
        failures.push_back({"the run left open: " + line});
      }
    }
    in.close();
    fs::remove(ledger);
    if (c.expected_round_trips >= 0 &&
        round_trips != static_cast<unsigned long>(c.expected_round_trips)) {
      failures.push_back({std::to_string(round_trips) + " round trips, expected " +
                          std::to_string(c.expected_round_trips)});
    }
  }

  // The built-in library's record of the calls it received, compared whole
  // and removed, so that the case sees only the files of the sensor itself.
  static void check_calls(const Case& c, const fs::path& record, std::vector<Failure>& failures) {
    if (!fs::is_regular_file(record)) {
      failures.push_back({"the library recorded no call"});
      return;
    }
    std::string calls = read_file(record);
    fs::remove(record);
    if (!matches(c.expected_calls, 0, calls, 0)) {
      failures.push_back({"the calls differ\n--- expected\n" + show(c.expected_calls) +
                          "\n--- actual\n" + show(calls)});
    }
  }

  // Wine's launcher now and then gives up on a program before it runs at
  // all ("Application could not be started ... ShellExecuteEx failed"). Such
  // a case is laid out anew and run again, at most kWineStartTries times in
  // all; the note shows that it happened.
  static constexpr int kWineStartTries = 3;

  std::vector<Failure> run(const Case& c) {
    std::vector<Failure> failures = run_started(c);
    if (!c.agree_with_check || !failures.empty()) return failures;
    const RunSeen run = seen_;
    Case check = c;
    check.arguments.insert(check.arguments.begin(), "--check");
    check.has_stdout = check.has_exit = check.has_calls = false;
    check.expected_round_trips = -1;
    check.max_seconds = 0;
    check.expected_files.clear();
    check.absent_files.clear();
    check.unchanged_files.clear();
    check.same_files.clear();
    failures = run_started(check);
    if (!failures.empty()) return failures;
    return disagreement(run, seen_);
  }

  // What a run did, as the agreement with --check needs it.
  struct RunSeen {
    std::string out;
    int exit_code = 0;
    bool logged_on = false;  // the library received a logon
  };
  RunSeen seen_;

  // Where the check's result line and what the run did disagree.
  static std::vector<Failure> disagreement(const RunSeen& run, const RunSeen& check) {
    const std::string kResult = "Result              : ";
    const std::size_t at = check.out.rfind(kResult);
    if (at == std::string::npos) return {{"--check printed no result line:\n" + show(check.out)}};
    const std::string result = check.out.substr(at + kResult.size());
    auto fail = [&](const std::string& why) {
      return std::vector<Failure>{{"--check disagrees with the run: " + why + "\n--- check\n" +
                                   show(result) + "\n--- run (exit " +
                                   std::to_string(run.exit_code) + ")\n" + show(run.out)}};
    };
    if (check.logged_on) return fail("--check logged on");
    const bool would_log_on = result.rfind("a run would log on now", 0) == 0;
    const bool would_fail = result.rfind("a run would fail: ", 0) == 0;
    if (would_log_on != (check.exit_code == 0)) return fail("its exit code");
    if ((would_log_on || would_fail) != run.logged_on)
      return fail(run.logged_on ? "the run logged on" : "the run did not log on");
    if (would_fail && run.exit_code != 2) return fail("the run did not fail");
    const std::string kStop = "a run would stop before its logon: ";
    if (result.rfind(kStop, 0) == 0) {
      const std::string error = result.substr(kStop.size(), std::string("Error 1234:").size());
      if (error.rfind("Error ", 0) == 0 && run.out.find(error) == std::string::npos)
        return fail("the run's document does not name " + error);
    }
    return {};
  }

  // Runs the case, again when Wine did not start the program.
  std::vector<Failure> run_started(const Case& c) {
    for (int attempt = 1;; ++attempt) {
      bool not_started = false;
      std::vector<Failure> failures = run_once(c, not_started);
      if (!not_started || attempt == kWineStartTries) return failures;
      std::cout << "note: Wine did not start the program in " << c.source << " " << c.name
                << "; the case runs again\n";
    }
  }

  std::vector<Failure> run_once(const Case& c, bool& not_started) {
    prepare();
    std::vector<Failure> failures;
    std::map<std::string, std::string> laid_out;
    for (const std::string& dir : c.dirs) fs::create_directories(place(dir));
    for (const std::string& fifo : c.fifos) mkfifo(place(fifo).c_str(), 0600);
    for (const auto& [link, target] : c.symlinks) fs::create_symlink(target, place(link));
    for (const ScenarioFile& file : c.files) {
      write_file(place(file.path), file.content);
      laid_out[file.path] = file.content;
    }
    for (const auto& [link, file] : c.hardlinks) fs::create_hard_link(place(file), place(link));
    for (const auto& [key, path] : c.libraries) {
      auto found = library_files.find(key);
      if (found == library_files.end()) return {{"no --library-file " + key}};
      fs::create_directories(place(path).parent_path());
      fs::copy_file(found->second, place(path), fs::copy_options::overwrite_existing);
    }
    if (!rfc_library.empty() || !ini_lines.empty()) put_settings();
    for (const auto& [path, size] : c.sizes) fs::resize_file(place(path), size);
    for (const auto& [path, mode] : c.modes) {
      fs::permissions(path == "." ? work() : place(path),
                      static_cast<fs::perms>(std::stoul(mode, nullptr, 8)));
    }
    std::vector<std::string> command;
    std::vector<std::string> environment;
    if (mode == "wine") {
      command = {wine, (bin() / exe.filename()).string()};
      environment = {"WINEPREFIX=" + prefix.string(), "WINEDEBUG=-all",
                     "WINEDLLOVERRIDES=mscoree,mshtml="};
    } else {
      command = {(bin() / exe.filename()).string()};
    }
    environment.push_back(std::string("RFCSIM_LEDGER=") + kLedger);
    if (c.has_calls || c.agree_with_check)
      environment.push_back(std::string("RFCSIM_CALLS=") + kCallRecord);
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    fs::path folder = c.cwd.empty() ? work() : place(c.cwd);
    fs::create_directories(folder);
    auto begun = std::chrono::steady_clock::now();
    Result result = run_process(command, folder, environment, 30, c);
    not_started = mode == "wine" && result.out.rfind("Application could not be started", 0) == 0;
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    if (c.max_seconds > 0 && seconds > c.max_seconds) {
      failures.push_back({"took " + std::to_string(seconds) + " s, more than " +
                          std::to_string(c.max_seconds) + " s"});
    }
    check_ledger(c, folder / kLedger, result.exit_code, failures);
    seen_.logged_on = false;
    if (c.agree_with_check && fs::is_regular_file(folder / kCallRecord)) {
      const std::string calls = read_file(folder / kCallRecord);
      seen_.logged_on = calls.find("RfcOpen") != std::string::npos;
      if (!c.has_calls) fs::remove(folder / kCallRecord);
    }
    if (c.has_calls) check_calls(c, folder / kCallRecord, failures);

    std::string out = mode == "wine" ? fold_crlf(result.out) : result.out;
    seen_.out = out;
    seen_.exit_code = result.exit_code;
    if (result.timed_out) failures.push_back({"timed out"});
    if (c.has_stdout && !matches(c.expected_stdout, 0, out, 0)) {
      failures.push_back({"standard output differs\n--- expected\n" + show(c.expected_stdout) +
                          "\n--- actual\n" + show(out)});
    }
    if (c.has_exit && result.exit_code != c.expected_exit) {
      failures.push_back({"exit code " + std::to_string(result.exit_code) + ", expected " +
                          std::to_string(c.expected_exit)});
    }
    if (mode == "native" && !result.err.empty()) {
      failures.push_back({"standard error is not empty:\n" + show(result.err)});
    }
    for (const ScenarioFile& file : c.expected_files) {
      fs::path path = place(file.path);
      if (!fs::exists(path)) {
        failures.push_back({"missing file " + file.path});
      } else if (!fs::is_regular_file(path)) {
        // Reading a named pipe left there would wait for a writer forever.
        failures.push_back({"file " + file.path + " is no regular file"});
      } else if (!matches(file.content, 0, read_file(path), 0)) {
        failures.push_back({"file " + file.path + " differs\n--- expected\n" + show(file.content) +
                            "\n--- actual\n" + show(read_file(path))});
      }
    }
    for (const std::string& path : c.absent_files) {
      if (fs::exists(place(path)))
        failures.push_back({"file " + path + " should not exist:\n" +
                            (fs::is_regular_file(place(path)) ? show(read_file(place(path)))
                                                              : "(no regular file)")});
    }
    for (const std::string& path : c.expected_dirs) {
      if (!fs::is_directory(fs::symlink_status(place(path))))
        failures.push_back({"folder " + path + " is gone"});
    }
    for (const std::string& path : c.unchanged_files) {
      auto found = laid_out.find(path);
      if (found == laid_out.end() || !fs::exists(place(path)) ||
          read_file(place(path)) != found->second) {
        failures.push_back({"file " + path + " was changed"});
      }
    }
    for (const auto& [path, other] : c.same_files) {
      if (!fs::exists(place(path)) || read_file(place(path)) != read_file(place(other))) {
        failures.push_back({"file " + path + " does not equal " + other});
      }
    }
    for (const std::string& secret : c.secrets) {
      if (out.find(secret) != std::string::npos) {
        failures.push_back({"standard output holds " + secret});
      }
      for (const auto& entry : fs::recursive_directory_iterator(work())) {
        if (entry.is_regular_file() && read_file(entry.path()).find(secret) != std::string::npos &&
            laid_out.count(fs::relative(entry.path(), work()).string()) == 0) {
          failures.push_back({"file " + entry.path().string() + " holds " + secret});
        }
      }
    }
    for (const ScenarioFile& file : c.files) {
      if (file.path.rfind("C:/", 0) == 0) fs::remove(place(file.path));
    }
    for (const auto& library : c.libraries) {
      if (library.second.rfind("C:/", 0) == 0) fs::remove(place(library.second));
    }
    return failures;
  }
};

std::vector<Line> read_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << path << "\n";
    std::exit(2);
  }
  std::vector<Line> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) lines.push_back({text, ++number});
  return lines;
}

}  // namespace

// What the command line asks of the runner.
struct Invocation {
  Runner runner;
  std::vector<std::string> files;
  std::string filter;
  std::string version;
  std::set<std::string> twin_axes;  // what this pass varies from the plain one
};

// The command line into `invocation`; false, with the message printed, when
// it is malformed.
bool parse_command_line(int argc, char** argv, Invocation& invocation) {
  Runner& runner = invocation.runner;
  runner.mode = "native";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const bool value = i + 1 < argc;
    if (arg == "--exe" && value) {
      runner.exe = fs::absolute(argv[++i]);
    } else if (arg == "--wine-prefix" && value) {
      runner.mode = "wine";
      runner.prefix = fs::absolute(argv[++i]);
    } else if (arg == "--rfc-library" && value) {
      runner.rfc_library = fs::absolute(argv[++i]);
    } else if (arg == "--library-file" && value) {
      std::string key_and_file = argv[++i];
      std::size_t equals = key_and_file.find('=');
      if (equals == std::string::npos) {
        std::cerr << "--library-file takes KEY=FILE\n";
        return false;
      }
      runner.library_files[key_and_file.substr(0, equals)] =
          fs::absolute(key_and_file.substr(equals + 1));
    } else if (arg == "--ini-line" && value) {
      runner.ini_lines.push_back(argv[++i]);
    } else if (arg == "--api" && value) {
      runner.api = argv[++i];
    } else if (arg == "--version-text" && value) {
      invocation.version = argv[++i];
    } else if (arg == "--filter" && value) {
      invocation.filter = argv[++i];
    } else if (arg == "--axes" && value) {
      std::string list = argv[++i];
      for (std::size_t begin = 0; begin <= list.size();) {
        std::size_t end = std::min(list.find(',', begin), list.size());
        std::string axis = list.substr(begin, end - begin);
        if (!kAxes.count(axis)) {
          std::cerr << "--axes: unknown axis " << axis << "\n";
          return false;
        }
        invocation.twin_axes.insert(axis);
        begin = end + 1;
      }
    } else {
      invocation.files.push_back(arg);
    }
  }
  if (runner.exe.empty() || invocation.files.empty()) {
    std::cerr
        << "usage: scenario_runner --exe PROGRAM [--wine-prefix DIR] [--rfc-library FILE] "
           "[--library-file KEY=FILE]... [--ini-line TEXT]... [--api NAME] [--version-text TEXT] "
           "[--filter TEXT] [--axes LIST] FILE...\n";
    return false;
  }
  return true;
}

// Whether this pass runs the case.
bool runs(const Invocation& invocation, const Case& c) {
  const Runner& runner = invocation.runner;
  bool parallel = false;
  for (const std::string& line : runner.ini_lines)
    parallel = parallel || line.rfind("Parallel=", 0) == 0;
  const std::set<std::string>& twin = invocation.twin_axes;
  return c.skip_mode != runner.mode && !(c.linked_only && !runner.rfc_library.empty()) &&
         !(c.sequential_only && parallel) && (c.api.empty() || c.api == runner.api) &&
         std::includes(c.axes.begin(), c.axes.end(), twin.begin(), twin.end()) &&
         (invocation.filter.empty() || c.name.find(invocation.filter) != std::string::npos);
}

int main(int argc, char** argv) {
  umask(022);
  Invocation invocation;
  if (!parse_command_line(argc, argv, invocation)) return 2;
  Runner& runner = invocation.runner;
  char folder[] = "/tmp/kestrovan-scenario-XXXXXX";
  if (!mkdtemp(folder)) {
    perror("mkdtemp");
    return 2;
  }
  runner.root = fs::path(folder) / "case";

  int passed = 0, failed = 0, skipped = 0;
  for (const std::string& file : invocation.files) {
    Parser parser(file, read_lines(file), runner.mode, runner.api, invocation.version);
    parser.set_bitness(windows_bitness(runner.exe));
    for (const Case& c : parser.parse()) {
      if (!runs(invocation, c)) {
        ++skipped;
        continue;
      }
      std::vector<Failure> failures = runner.run(c);
      if (failures.empty()) {
        ++passed;
        continue;
      }
      ++failed;
      std::cout << "FAIL " << c.source << " " << c.name << " [" << runner.mode
                << (runner.rfc_library.empty() ? "" : ", loaded library") << "]\n";
      for (const Failure& failure : failures) std::cout << "  " << failure.what << "\n";
    }
  }
  fs::remove_all(folder);
  std::string label = runner.mode;
  if (!runner.rfc_library.empty()) label += " (" + runner.rfc_library.filename().string() + ")";
  for (const std::string& line : runner.ini_lines) label += " (" + line + ")";
  if (runner.api != "classic") label += " (" + runner.api + " API)";
  std::cout << label << " scenarios: " << passed << " passed, " << failed << " failed, " << skipped
            << " skipped\n";
  return failed == 0 ? 0 : 1;
}
