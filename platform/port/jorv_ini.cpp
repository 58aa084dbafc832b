// INI reader and writer of the porting library.
#include "platform/port/jorv_ini.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/files.h"

namespace {

// Null gives null without a message, so a caller that must tell "no text" from a failed copy
// checks its own argument too, as jorv_ini_set_value does.
char* Dup(const char* text) {
  if (!text) return nullptr;
  char* copy = strdup(text);
  if (!copy) perror("malloc");
  return copy;
}

void FreeEntry(jorv_ini_entry* e) {
  std::free(e->key);
  std::free(e->value);
  std::free(e->comment);
  std::free(e);
}

// Does not touch the neighbours' links: the caller has unlinked the section first or is dropping
// the whole list.
void FreeSection(jorv_ini_section* s) {
  for (jorv_ini_entry* e = s->first; e;) {
    jorv_ini_entry* next = e->next;
    FreeEntry(e);
    e = next;
  }
  std::free(s->name);
  std::free(s);
}

// Sections and entries are both doubly linked lists hanging off a first pointer.
template <typename Node>
Node* LinkNew(Node** first, Node* after) {
  // calloc leaves the new node without key, value, comment or follower. The node given as after
  // must be the last of its list, because its next pointer is overwritten; null stands for an
  // empty list and makes the new node the head.
  auto* n = static_cast<Node*>(std::calloc(1, sizeof(Node)));
  if (!n) {
    perror("malloc");
    return nullptr;
  }
  n->previous = after;
  if (after) after->next = n;
  else *first = n;
  return n;
}

template <typename Node>
Node* Last(Node* n) {
  while (n && n->next) n = n->next;
  return n;
}

template <typename Node>
void Unlink(Node** first, Node* n) {
  // The head has no previous node, so the list's first pointer moves on instead. The node itself
  // is not freed here.
  if (n->previous) n->previous->next = n->next;
  else *first = n->next;
  if (n->next) n->next->previous = n->previous;
}

void RemoveSection(jorv_ini_file* ini, jorv_ini_section* s) {
  Unlink(&ini->first, s);
  // Keeps current from pointing at freed memory; it becomes null when the section removed was the
  // last one.
  if (ini->current == s) ini->current = s->next;
  FreeSection(s);
}

// A section without a name matches nothing, not even a null name, so outside any-section mode the
// lines before the first header cannot be looked up.
bool NameMatches(const jorv_ini_section* s, const char* name) {
  return s->name && name && strcasecmp(s->name, name) == 0;
}

// Lookups that touch one section use the first section in any-section mode.
jorv_ini_section* FirstMatch(jorv_ini_file* ini, const char* name) {
  if (ini->anySection) return ini->first;
  for (jorv_ini_section* s = ini->first; s; s = s->next)
    if (NameMatches(s, name)) return s;
  return nullptr;
}

jorv_ini_entry* FindKey(jorv_ini_section* s, const char* key) {
  for (jorv_ini_entry* e = s->first; e; e = e->next)
    if (e->key && key && strcasecmp(e->key, key) == 0) return e;
  return nullptr;
}

// Blank lines and comments are stored as entries without a key; the iterator steps over them with
// this.
jorv_ini_entry* KeyedFrom(jorv_ini_entry* e) {
  while (e && !e->key) e = e->next;
  return e;
}

jorv_ini_file* NewObject(const char* path, int anySection) {
  auto* ini = static_cast<jorv_ini_file*>(std::calloc(1, sizeof(jorv_ini_file)));
  if (!ini) {
    perror("malloc");
    return nullptr;
  }
  std::snprintf(ini->path, sizeof ini->path, "%s", path ? path : "");
  ini->anySection = anySection ? 1 : 0;
  // Each file object starts with an unnamed section, which takes the lines before the first header
  // and gives the parser a current section from its first byte.
  ini->current = jorv_ini_add_section(ini);
  if (!ini->current) {
    std::free(ini);
    return nullptr;
  }
  return ini;
}

// A setting passes through kLineStart, kKey and kValue, a header through kLineStart, kSectionName
// and kAfterHeader. A comment starts only on a fresh line or behind a header; a ";" within a value
// is part of the value.
enum class State { kLineStart, kSectionName, kKey, kValue, kAfterHeader, kComment };

// The reader's state machine; bytes are fed one at a time so that a file is
// never held in memory whole.
struct Parser {
  jorv_ini_file* ini;
  const char* path;
  int line;
  State state;
  // One byte more than the longest token, for the zero that Take writes at the end.
  char token[kJorvIniTokenMax + 1];
  size_t length;
  jorv_ini_entry* last;  // the last entry added in the current section
  // Once set, the feeding loops stop and EndParser discards everything read so far and returns
  // null.
  bool failed;

  void Begin() { length = 0; }
  void Add(int c) {
    // Characters beyond the limit are dropped, so an overlong token is cut short and does not fail
    // the file.
    if (length < kJorvIniTokenMax) token[length++] = static_cast<char>(c);
  }
  // The caller owns the returned copy. The buffer is emptied for the next token.
  char* Take(bool trim) {
    token[length] = 0;
    if (trim) jorv_ini_trim_right(token);
    char* text = Dup(token);
    if (!text) failed = true;
    length = 0;
    return text;
  }
  // The reader only appends: the current section is the last one and `last`
  // its last entry, so nodes are linked without walking the lists.
  jorv_ini_entry* NewEntry() {
    jorv_ini_entry* e = LinkNew(&ini->current->first, last);
    if (!e) failed = true;
    last = e;
    return e;
  }
  void StoreComment() {
    // A comment behind a header comes before the section has an entry, so one is made to carry it.
    // A comment on its own line got its entry when its mark was read.
    if (!last && !NewEntry()) return;
    std::free(last->comment);
    last->comment = Take(false);
  }

  void Feed(int c) {
    switch (state) {
      case State::kLineStart:
        if (c == '\n') {
          // The empty entry stands for the blank line, so that writing the file puts the line
          // back.
          NewEntry();
          ++line;
        } else if (c == '\r' || jorv_ini_is_blank(c)) {
        } else if (c == ';' || c == '#') {
          // The mark itself is not stored: a comment begun with "#" is written back with ";".
          NewEntry();
          Begin();
          state = State::kComment;
        } else if (c == '[') {
          jorv_ini_section* s = LinkNew(&ini->first, ini->current);
          if (!s) {
            failed = true;
            return;
          }
          ini->current = s;
          // Otherwise the next entry would be linked behind the previous section's last one, and
          // the new section's list would stay empty.
          last = nullptr;
          Begin();
          state = State::kSectionName;
        } else if (!ini->current->name && !ini->anySection) {
          std::fprintf(stderr, "Parse error at beginning of %s INI file (line %d)!\n", path, line);
          failed = true;
        } else {
          NewEntry();
          Begin();
          // This byte was read to choose the state but is already the first of the key.
          Add(c);
          state = State::kKey;
        }
        break;
      case State::kSectionName:
        if (c == ']') {
          ini->current->name = Take(false);
          state = State::kAfterHeader;
        } else {
          Add(c);
        }
        break;
      case State::kKey:
        if (c == '=') {
          // Only the right end is trimmed: "speed = 3" gives the key "speed" and the value " 3",
          // with its leading blank.
          last->key = Take(true);
          Begin();
          state = State::kValue;
        } else if (c == '\n') {
          std::fprintf(stderr, "Parse error in %s on line %d: end of line before rvalue\n", path, line);
          failed = true;
        } else if (c != '\r') {
          Add(c);
        }
        break;
      case State::kValue:
        if (c == '\n') {
          // Trimming also takes off the blank that jorv_ini_write puts behind a value, so values
          // do not grow with each save and load.
          last->value = Take(true);
          ++line;
          state = State::kLineStart;
        } else if (c != '\r') {
          Add(c);
        }
        break;
      case State::kAfterHeader:
        if (c == ';' || c == '#') {
          Begin();
          state = State::kComment;
        } else if (c == '\n') {
          ++line;
          state = State::kLineStart;
        }
        break;
      case State::kComment:
        if (c == '\n') {
          StoreComment();
          ++line;
          state = State::kLineStart;
        } else if (c != '\r') {
          Add(c);
        }
        break;
    }
  }

  // Closes the token still open when the input ends, so a last line without a newline keeps its
  // value or comment.
  void Finish() {
    switch (state) {
      case State::kValue:
        last->value = Take(true);
        break;
      case State::kComment:
        StoreComment();
        break;
      case State::kKey:
        // The end of the file ends the line as well: a key without "=" fails
        // here just as it does before a newline.
        std::fprintf(stderr, "Parse error in %s on line %d: end of line before rvalue\n", path, line);
        failed = true;
        break;
      case State::kSectionName:
        // An unfinished header is reported but does not fail the file; the text so far becomes the
        // name.
        ini->current->name = Take(false);
        std::fprintf(stderr, "Parse error in %s: end of file reached while in section name.\n", path);
        break;
      default:
        break;
    }
  }
};

Parser* StartParser(const char* path, int anySection) {
  // Zeroed memory already means an empty token, no last entry and no failure. The path is only
  // borrowed and must outlive the parser.
  auto* p = static_cast<Parser*>(std::calloc(1, sizeof(Parser)));
  if (!p) {
    perror("malloc");
    return nullptr;
  }
  p->ini = NewObject(path, anySection);
  if (!p->ini) {
    std::free(p);
    return nullptr;
  }
  p->path = path ? path : "";
  p->line = 1;
  p->state = State::kLineStart;
  return p;
}

jorv_ini_file* EndParser(Parser* p) {
  // Finish may fail as well, so the flag is tested again after it.
  if (!p->failed) p->Finish();
  jorv_ini_file* ini = p->ini;
  if (p->failed) {
    jorv_ini_close(ini);
    ini = nullptr;
  }
  std::free(p);
  return ini;
}

}  // namespace

int jorv_ini_is_blank(int c) { return c == ' ' || c == '\t'; }

// The first character is never removed: "ab  " becomes "ab", but three blanks shrink to one, which
// is why the writer takes care with empty values.
void jorv_ini_trim_right(char* text) {
  size_t n = std::strlen(text);
  while (n > 1 && jorv_ini_is_blank(static_cast<unsigned char>(text[n - 1]))) text[--n] = 0;
}

jorv_ini_section* jorv_ini_add_section(jorv_ini_file* ini) { return LinkNew(&ini->first, Last(ini->first)); }

jorv_ini_entry* jorv_ini_add_entry(jorv_ini_section* section) {
  return LinkNew(&section->first, Last(section->first));
}

// Passing the last entry spares the walk to the end, so n appends take n steps. Any other entry
// would cut off those behind it; null has the last one looked up.
jorv_ini_entry* jorv_ini_add_entry_after(jorv_ini_section* section, jorv_ini_entry* after) {
  return LinkNew(&section->first, after ? after : Last(section->first));
}

jorv_ini_file* jorv_ini_parse(const char* path, const void* bytes, size_t size, int anySection) {
  Parser* p = StartParser(path, anySection);
  if (!p) return nullptr;
  const unsigned char* b = static_cast<const unsigned char*>(bytes);
  // A byte 0xFF ends the text, as it does in jorv_ini_load.
  for (size_t i = 0; i < size && !p->failed && b[i] != 0xFF; ++i) p->Feed(b[i]);
  return EndParser(p);
}

jorv_ini_file* jorv_ini_load(const char* path, int anySection) {
  // Only a regular file is read: a FIFO or device would hold start-up up.
  cdv::UniqueFd fd(cdv::OpenRegularFile(path));
  FILE* f = fd ? fdopen(fd.Get(), "rb") : nullptr;
  if (!f) {
    // Only outside any-section mode is a missing file created, empty; in any-section mode it gives
    // null without a message.
    if (errno == ENOENT && !anySection) return jorv_ini_create_default(path);
    if (errno == EINVAL)
      std::fprintf(stderr, "INI file %s is not a regular file\n", path);
    else if (errno != ENOENT && errno != ENOTDIR)
      std::fprintf(stderr, "INI file %s cannot be read: %s\n", path, std::strerror(errno));
    return nullptr;
  }
  // From here fclose closes the descriptor, so fd must let go of it.
  fd.Release();
  Parser* p = StartParser(path, anySection);
  if (!p) {
    std::fclose(f);
    return nullptr;
  }
  unsigned char buffer[4096];
  size_t total = 0;
  bool done = false;
  while (!done && !p->failed) {
    size_t n = std::fread(buffer, 1, sizeof buffer, f);
    if (n == 0) break;
    total += n;
    // Checked before the block is fed, so the block that passes the limit is not parsed.
    if (total > kJorvIniFileMax) {
      std::fprintf(stderr, "INI file %s is too large\n", path);
      p->failed = true;
      break;
    }
    for (size_t i = 0; i < n && !p->failed; ++i) {
      if (buffer[i] == 0xFF) {
        done = true;
        break;
      }
      p->Feed(buffer[i]);
    }
  }
  // fread returns 0 at the end of the file and on an error alike; without this test a file cut
  // short by a read error would pass as complete.
  if (!p->failed && std::ferror(f)) p->failed = true;
  std::fclose(f);
  return EndParser(p);
}

jorv_ini_file* jorv_ini_load_default(const char* path) { return jorv_ini_load(path, 0); }

jorv_ini_file* jorv_ini_new(const char* path, int anySection) { return NewObject(path, anySection); }

jorv_ini_file* jorv_ini_create(const char* path, int anySection) {
  // Opening with "wb" empties an existing file at once, whereas jorv_ini_new leaves the disk
  // alone.
  FILE* f = std::fopen(path, "wb");
  if (!f) return nullptr;
  std::fclose(f);
  return NewObject(path, anySection);
}

jorv_ini_file* jorv_ini_create_default(const char* path) { return jorv_ini_create(path, 0); }

int jorv_ini_close(jorv_ini_file* ini) {
  if (!ini) return 0;
  for (jorv_ini_section* s = ini->first; s;) {
    jorv_ini_section* next = s->next;
    FreeSection(s);
    s = next;
  }
  std::free(ini);
  return 1;
}

int jorv_ini_write(const jorv_ini_file* ini, FILE* out) {
  for (const jorv_ini_section* s = ini->first; s; s = s->next) {
    // Entries of an unnamed section are written without a header, so behind a named section they
    // would be read back as part of it.
    if (s->name) std::fprintf(out, "[%s]\n", s->name);
    for (const jorv_ini_entry* e = s->first; e; e = e->next) {
      if (e->key) {
        std::fprintf(out, "%s=", e->key);
        // An empty value gets no blank: read back, a lone blank would be a
        // value of its own (and a true one).
        if (e->value && e->value[0]) std::fprintf(out, "%s ", e->value);
      }
      if (e->comment) std::fprintf(out, " ;%s", e->comment);
      std::fputc('\n', out);
    }
  }
  // The stream's error mark stays set, so one test here covers all the writes above.
  return std::ferror(out) ? 0 : 1;
}

int jorv_ini_save(jorv_ini_file* ini, const char* path) {
  if (!ini) return 0;
  const char* target = path ? path : ini->path;
  cdv::PendingFile file;
  if (!file.Open(target, true)) {
    perror("INI fopen(wb)");
    return 0;
  }
  // The stream gets a duplicate, so that fclose leaves the descriptor of the pending file open for
  // Commit.
  cdv::UniqueFd fd(dup(file.Fd()));
  FILE* f = fd ? fdopen(fd.Get(), "wb") : nullptr;
  if (!f) {
    perror("INI fopen(wb)");
    return 0;
  }
  fd.Release();
  int ok = jorv_ini_write(ini, f);
  // Buffered bytes may reach the file only now, so a full disk can show up first in this result.
  if (std::fclose(f) != 0) ok = 0;
  if (!ok || !file.Commit()) {
    perror("INI save");
    return 0;
  }
  ini->dirty = 0;
  return 1;
}

const char* jorv_ini_get_value(jorv_ini_file* ini, const char* section, const char* key) {
  if (!ini) return nullptr;
  for (jorv_ini_section* s = ini->first; s; s = s->next) {
    // In any-section mode all sections are searched in file order and the first that holds the key
    // answers. Null means either no such key or a key without a value.
    if (!ini->anySection && !NameMatches(s, section)) continue;
    if (jorv_ini_entry* e = FindKey(s, key)) return e->value;
  }
  return nullptr;
}

int jorv_ini_set_value(jorv_ini_file* ini, const char* section, const char* key, const char* value) {
  if (!ini || !key) return 0;
  jorv_ini_section* s = FirstMatch(ini, section);
  if (s) {
    if (jorv_ini_entry* e = FindKey(s, key)) {
      // Copied before the old value is freed: a failed copy leaves the entry unchanged, and value
      // may point into the old text.
      char* copy = Dup(value);
      if (value && !copy) return 0;
      std::free(e->value);
      e->value = copy;
      ini->dirty = 1;
      return 1;
    }
  } else {
    s = jorv_ini_add_section(ini);
    if (!s) return 0;
    s->name = Dup(section);
  }
  jorv_ini_entry* e = jorv_ini_add_entry(s);
  if (!e) return 0;
  e->key = Dup(key);
  e->value = Dup(value);
  ini->dirty = 1;
  return 1;
}

int jorv_ini_remove_value(jorv_ini_file* ini, const char* section, const char* key) {
  if (!ini) return 0;
  jorv_ini_section* s = FirstMatch(ini, section);
  if (!s) return 0;
  jorv_ini_entry* e = FindKey(s, key);
  if (!e) return 0;
  Unlink(&s->first, e);
  FreeEntry(e);
  // A section goes with its last entry. Blank lines and comments count as entries, so the section
  // stays while one of them is left.
  if (!s->first) RemoveSection(ini, s);
  ini->dirty = 1;
  return 1;
}

jorv_ini_iterator* jorv_ini_first_entry(jorv_ini_file* ini, const char* section) {
  if (!ini) return nullptr;
  jorv_ini_section* s = FirstMatch(ini, section);
  if (!s) return nullptr;
  auto* it = static_cast<jorv_ini_iterator*>(std::calloc(1, sizeof(jorv_ini_iterator)));
  if (!it) {
    perror("malloc");
    return nullptr;
  }
  it->ini = ini;
  it->section = s;
  // Without a keyed entry the iterator is still returned, but its first read answers 0. The caller
  // frees it with jorv_ini_free and must keep the file object alive until then.
  it->entry = KeyedFrom(s->first);
  return it;
}

int jorv_ini_entry_key_value(const jorv_ini_iterator* it, const char** key, const char** value) {
  if (!it || !it->entry) return 0;
  if (key) *key = it->entry->key;
  if (value) *value = it->entry->value;
  return 1;
}

int jorv_ini_next_entry(jorv_ini_iterator* it) {
  if (!it || !it->entry) return 0;
  it->entry = KeyedFrom(it->entry->next);
  return it->entry != nullptr;
}

int jorv_ini_set_current_value(jorv_ini_iterator* it, const char* value) {
  if (!it || !it->entry) return 0;
  char* copy = Dup(value);
  if (value && !copy) return 0;
  std::free(it->entry->value);
  it->entry->value = copy;
  it->ini->dirty = 1;
  return 1;
}

int jorv_ini_remove_current(jorv_ini_iterator* it) {
  if (!it || !it->entry) return 0;
  jorv_ini_entry* gone = it->entry;
  // Moves on before the entry is freed. With keys a, b and c, removing b leaves the iterator on c,
  // so a further jorv_ini_next_entry would skip c.
  it->entry = KeyedFrom(gone->next);
  Unlink(&it->section->first, gone);
  FreeEntry(gone);
  it->ini->dirty = 1;
  if (!it->section->first) {
    RemoveSection(it->ini, it->section);
    // The list is empty, so entry is null too, and later calls on this iterator return 0 before
    // they reach the section.
    it->section = nullptr;
  }
  return it->entry != nullptr;
}

int jorv_ini_for_each_in_section(jorv_ini_file* ini, const char* section, jorv_ini_entry_fn fn, void* data) {
  if (!ini || !fn) return 0;
  int sum = 0;
  for (jorv_ini_section* s = ini->first; s; s = s->next) {
    if (!ini->anySection && !NameMatches(s, section)) continue;
    // The next pointer is read after fn returns, so fn must not remove the entry it was given. Its
    // results are added up, and none of them stops the walk.
    for (jorv_ini_entry* e = s->first; e; e = e->next)
      if (e->key) sum += fn(ini, s->name, e->key, e->value, data);
  }
  return sum;
}

// Frees one block, such as an iterator; a file object needs jorv_ini_close, which frees its
// sections and entries too.
void jorv_ini_free(void* block) { std::free(block); }
