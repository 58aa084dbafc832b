// Product names, the option table with its usage text, and the start-up
// sequence of the porting library.
#include "platform/port/jorv_options.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/port/jorv_config.h"
#include "platform/port/jorv_paths.h"
#include "platform/port/jorv_signals.h"
#include "platform/port/jorv_tools.h"

// One index ties jorv_option, jorv_option_help and jorv_option_optional together, so a row must be
// filled or cleared in all three.
struct option jorv_option[kJorvOptionMax + 1];
const char* jorv_option_help[kJorvOptionMax + 1];
int jorv_option_optional[kJorvOptionMax + 1];
int jorv_option_count;

namespace {
char g_Name[100];
char g_Version[100];
char g_Title[256];
}  // namespace

void jorv_init_names(const char* name, const char* version, const char* title) {
  std::snprintf(g_Name, sizeof g_Name, "%s", name ? name : "");
  std::snprintf(g_Version, sizeof g_Version, "%s", version ? version : "");
  std::snprintf(g_Title, sizeof g_Title, "%s %s", title ? title : "", g_Version);
}
const char* jorv_product_name() { return g_Name; }
const char* jorv_product_version() { return g_Version; }
const char* jorv_product_title() { return g_Title; }

// The choice is made at compile time, so it names the machine the program was built for. The
// 64-bit PowerPC test comes first because compilers for it define __powerpc__ as well.
const char* jorv_arch_name() {
#if defined(__powerpc64__)
  return "ppc64";
#elif defined(__powerpc__)
  return "ppc";
#elif defined(__x86_64__)
  return "x86_64";
#elif defined(__i386__)
  return "i386";
#elif defined(__aarch64__)
  return "aarch64";
#elif defined(__arm__)
  return "arm";
#else
  return "unknown";
#endif
}

void jorv_register_option(const char* longName, int shortLetter, const char* help, int kind) {
  if (jorv_option_count >= kJorvOptionMax || !longName) return;
  char* name = strdup(longName);
  if (!name) return;
  int row = jorv_option_count++;
  jorv_option[row].name = name;
  // getopt takes a truly optional value only when it is joined to the option. Both kinds with a
  // value are therefore declared as required; jorv_option_optional keeps them apart for
  // jorv_parse_args when the value is missing.
  jorv_option[row].has_arg = kind == kJorvOptionNone ? no_argument : required_argument;
  jorv_option[row].flag = nullptr;
  jorv_option[row].val = shortLetter;
  jorv_option_help[row] = help;
  jorv_option_optional[row] = kind == kJorvOptionOptional;
  // The extra array row makes room for this: registering the 255th option fills row 254 and clears
  // row 255.
  jorv_option[jorv_option_count] = option{};
}

void jorv_register_standard_options() {
  if (jorv_option_count > 0) return;
  jorv_register_option("help", 'h', "Display this help message", kJorvOptionNone);
  jorv_register_option("version", 'v', "Display the game version", kJorvOptionNone);
  jorv_register_option("fullscreen", 'f', "Run the game fullscreen", kJorvOptionNone);
  jorv_register_option("windowed", 'w', "Run the game in a window", kJorvOptionNone);
  jorv_register_option("nosound", 's', "Do not access the soundcard", kJorvOptionNone);
  jorv_register_option("nocdrom", 'c', "Do not access the CD-ROM", kJorvOptionNone);
  jorv_register_option("update", 'u', "Run the Jorv auto-update tool", kJorvOptionNone);
  jorv_register_option("orbel", 'q', "Run the Jorv Orbel support tool", kJorvOptionNone);
}

void jorv_clear_options() {
  for (int i = 0; i < jorv_option_count; ++i) std::free(const_cast<char*>(jorv_option[i].name));
  std::memset(jorv_option, 0, sizeof jorv_option);
  std::memset(jorv_option_help, 0, sizeof jorv_option_help);
  std::memset(jorv_option_optional, 0, sizeof jorv_option_optional);
  jorv_option_count = 0;
}

void jorv_write_usage(FILE* out, const char* programPath, const char* extra) {
  const char* program = programPath ? programPath : "";
  if (const char* slash = std::strrchr(program, '/')) program = slash + 1;
  std::fputs("Linux version by Jorvan\n", out);
  std::fputs("The README file that comes with this program explains how to run it.\n", out);
  std::fprintf(out, "\nUsage: %s [options]\n", program);
  int width = 0;
  for (int i = 0; i < jorv_option_count; ++i) {
    int n = static_cast<int>(std::strlen(jorv_option[i].name));
    if (n > width) width = n;
  }
  // With the standard options the longest name is fullscreen, 10 characters, so width becomes 14.
  // The padding is then 11 for help and 5 for fullscreen, and both help texts begin in the same
  // column.
  width += 4;
  for (int i = 0; i < jorv_option_count; ++i) {
    const option& row = jorv_option[i];
    std::fputs("     [", out);
    if (row.val > 0 && row.val < 256 && std::isalpha(row.val)) std::fprintf(out, "-%c | ", row.val);
    else std::fputs("     ", out);
    std::fprintf(out, "--%s]", row.name);
    if (jorv_option_help[i]) {
      int pad = width - static_cast<int>(std::strlen(row.name)) + 1;
      std::fprintf(out, "%*s%s", pad, "", jorv_option_help[i]);
    }
    std::fputc('\n', out);
  }
  std::fprintf(out, "%s\n", extra ? extra : "");
}

void jorv_print_usage(const char* programPath, const char* extra) { jorv_write_usage(stdout, programPath, extra); }

namespace {

// Says what was wrong with an argument that names a registered option
// wrongly: a value given to an option that takes none, or an abbreviation of
// more than one option (listing them). False when it names none: unknown.
bool SayMisnamedOption(const char* arg) {
  if (!arg || arg[0] != '-') return false;
  const char* name = arg[1] == '-' ? arg + 2 : arg + 1;
  const char* eq = std::strchr(name, '=');
  const size_t length = eq ? static_cast<size_t>(eq - name) : std::strlen(name);
  if (length == 0) return false;
  int exact = -1, matches = 0, first = -1;
  for (int i = 0; i < jorv_option_count; ++i) {
    if (std::strncmp(jorv_option[i].name, name, length) != 0) continue;
    if (std::strlen(jorv_option[i].name) == length) exact = i;
    if (first < 0) first = i;
    ++matches;
  }
  // A full name wins over longer names that begin with it, and a lone prefix match counts as that
  // option. With the standard options, "full" gives the row of fullscreen, while "no" matches
  // nosound and nocdrom and leaves -1.
  const int row = exact >= 0 ? exact : matches == 1 ? first : -1;
  if (row >= 0) {
    if (!eq || jorv_option[row].has_arg != no_argument) return false;
    std::fprintf(stderr, "Option --%s takes no argument: %s\n", jorv_option[row].name, arg);
    return true;
  }
  if (matches < 2) return false;
  // The precision covers the dashes and the name but no value: --no=1 is printed as its first 2 +
  // 2 characters, --no.
  std::fprintf(stderr, "Ambiguous option: %.*s could be", static_cast<int>(name - arg + length), arg);
  const char* separator = " ";
  for (int i = 0; i < jorv_option_count; ++i)
    if (std::strncmp(jorv_option[i].name, name, length) == 0) {
      std::fprintf(stderr, "%s--%s", separator, jorv_option[i].name);
      separator = ", ";
    }
  std::fputc('\n', stderr);
  return true;
}

}  // namespace

void jorv_parse_args(int argc, char** argv, const char* extra) {
  char shortOptions[1 + 2 * kJorvOptionMax + 1];
  size_t n = 0;
  // A leading colon makes getopt return ':' for a missing value, which keeps it apart from the '?'
  // of an unknown option.
  shortOptions[n++] = ':';
  for (int i = 0; i < jorv_option_count; ++i) {
    int letter = jorv_option[i].val;
    if (letter <= 0 || letter >= 256 || letter == ':' || letter == '?') continue;
    shortOptions[n++] = static_cast<char>(letter);
    if (jorv_option[i].has_arg) shortOptions[n++] = ':';
  }
  shortOptions[n] = 0;

  const char* program = argc > 0 && argv[0] ? argv[0] : "";
  opterr = 0;
  optind = 0;  // a full restart of the parser, so that it can run more than once
  for (;;) {
    // Reset on each turn, since getopt sets it for long options only; a stale index would credit a
    // short option to the previous long one.
    int longIndex = -1;
    int c = getopt_long_only(argc, argv, shortOptions, jorv_option, &longIndex);
    if (c == -1) break;
    // Options are handled in command-line order, so those before -h or -v have already taken
    // effect and those after it are never reached.
    if (c == 'h') {
      jorv_print_usage(program, extra);
      std::fflush(stdout);
      std::exit(0);
    }
    if (c == 'v') {
      std::printf("%s\n", jorv_product_title());
      std::printf("Built with glibc-%d.%d on %s\n", __GLIBC__, __GLIBC_MINOR__, jorv_arch_name());
      std::fflush(stdout);
      std::exit(0);
    }
    if (c == 'u') {
      jorv_run_update_tool(argc, argv);
      continue;
    }
    if (c == 'q') {
      jorv_run_support_tool(nullptr);
      continue;
    }
    if (c == ':') {
      // optopt holds the val of the option that lacks its value. An optional one is stored with a
      // null value; a required one is reported, and parsing goes on without it.
      for (int i = 0; i < jorv_option_count; ++i) {
        if (jorv_option[i].val != optopt) continue;
        if (jorv_option_optional[i]) jorv_insertconfig(jorv_option[i].name, nullptr);
        else std::fprintf(stderr, "ERROR: Missing argument for option -%c\n", optopt);
      }
      continue;
    }
    int row = -1;
    if (c != '?') {
      // A long option is known by its index, which also works for options without a letter. A
      // short one is looked up by letter, and the first row registered with it wins.
      if (longIndex >= 0 && longIndex < jorv_option_count) row = longIndex;
      for (int i = 0; row < 0 && i < jorv_option_count; ++i)
        if (jorv_option[i].val == c) row = i;
    }
    if (row < 0) {
      // An option nobody registered is a mistake of the caller: say which, and
      // how to call.
      std::fflush(stdout);
      // A registered option named wrongly is said as such; otherwise a letter
      // the parser could not place is in optopt, and a long name it did not
      // know is the argument it just passed.
      const char* arg = optind > 0 && optind <= argc ? argv[optind - 1] : nullptr;
      // This has to come first: for --help=1 glibc puts the letter h in optopt, and the next
      // branch would call a registered option unknown.
      if (SayMisnamedOption(arg)) {
      } else if (optopt > 0 && optopt < 256)
        std::fprintf(stderr, "Unknown option: -%c\n", optopt);
      else if (optind > 0 && optind <= argc)
        std::fprintf(stderr, "Unknown option: %s\n", argv[optind - 1]);
      jorv_write_usage(stderr, program, extra);
      std::exit(2);
    }
    jorv_insertconfig(jorv_option[row].name, jorv_option[row].has_arg ? optarg : "1");
  }
}

void jorv_init(int argc, char** argv) {
  jorv_drop_privileges();
  jorv_install_signal_handlers();
  // Needs the names from jorv_init_names if the program sets any: the data variable and the
  // preferences directory are built from the product name, and an empty one is replaced by
  // argv[0].
  jorv_init_paths(argc > 0 ? argv[0] : nullptr);
  jorv_load_user_profiles();
}

// Options the program registers itself must be in place before this call, and they then replace
// the standard set.
void jorv_startup(int argc, char** argv, const char* extra) {
  jorv_init(argc, argv);
  jorv_register_standard_options();
  jorv_parse_args(argc, argv, extra);
}
