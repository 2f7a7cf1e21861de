#!/usr/bin/env python3
"""Text tables in C++ to gettext catalogues, and the translators' template.

The game's texts live in content/locale/LL.po, one catalogue per language,
keyed by the game's text ids (the msgid is the id's name, see
game/shell/TextBinding.h):

    menu.N   text N of the menu table (1 .. kMenuTextCount-1)
    item.N   item name N (1 .. kItemTextCount-1)
    NAME     a program text, AppTextId::NAME

Id 0 of both tables is the empty text: it is in no catalogue.

Commands:

  texts_to_po.py from-cpp TABLE.cpp --lang LL [--ids TextBinding.h] [--merge] -o LL.po
      Reads a C++ text table in the form the game used before the catalogues
      (kMenuText, kItemText and kAppText arrays of string literals, each app
      text behind a /* Name */ comment) and writes its texts as a catalogue.
      With --merge, an existing LL.po keeps every entry it has and gains the
      ids it lacks (said on stderr), so a branch that added texts to the C++
      tables can be carried over:
          git show BRANCH:game/shell/EnglishTexts.cpp > /tmp/en.cpp
          scripts/texts_to_po.py from-cpp /tmp/en.cpp --lang en --merge -o content/locale/en.po
      (and the same for RussianTexts.cpp and ru.po). --ids checks the app
      texts' names against the AppTextId list (the default:
      game/shell/TextBinding.h beside this script; --ids '' skips the check):
      with as many ids as the table has texts, text N must be labelled as id
      N; otherwise each text goes by its /* Name */ label, which must be an
      id of the list (so give the merged TextBinding.h, which has the
      branch's new ids as well as the ones added here).

  texts_to_po.py pot EN.po -o outpost.pot
      The template for a new language: every id of the English catalogue with
      an empty text, and the English text as the translator's comment.
      The build writes it too: cmake --build --preset release --target pot.
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

ESCAPES = {'n': '\n', 't': '\t', 'r': '\r', '"': '"', '\\': '\\', "'": "'", '0': '\0', 'a': '\a', 'b': '\b',
           'f': '\f', 'v': '\v', '?': '?'}


def tokens(src):
    """String literals, comments, commas and braces of a C++ source."""
    i, n = 0, len(src)
    while i < n:
        c = src[i]
        if c.isspace():
            i += 1
        elif src.startswith('//', i):
            j = src.find('\n', i)
            i = n if j < 0 else j
        elif src.startswith('/*', i):
            j = src.index('*/', i + 2)
            yield ('comment', src[i + 2:j].strip())
            i = j + 2
        elif c == '"' or src.startswith('u8"', i):
            i = src.index('"', i) + 1
            out = bytearray()  # \x escapes are bytes of the UTF-8 text
            while src[i] != '"':
                if src[i] == '\\':
                    e = src[i + 1]
                    if e == 'x':
                        m = re.match(r'[0-9a-fA-F]{1,2}', src[i + 2:])
                        out.append(int(m.group(0), 16))
                        i += 2 + len(m.group(0))
                        continue
                    if e not in ESCAPES:
                        raise SystemExit(f'unknown escape \\{e} in a string literal')
                    out += ESCAPES[e].encode()
                    i += 2
                else:
                    out += src[i].encode()
                    i += 1
            i += 1
            yield ('string', out.decode('utf-8'))
        else:
            yield ('char', c)
            i += 1


def array(src, name):
    """The entries of `constexpr const char* NAME[] = {...};`: (label comment, text) pairs."""
    m = re.search(r'\b' + name + r'\s*\[\s*\]\s*=\s*\{', src)
    if not m:
        raise SystemExit(f'no array {name}[] in the table')
    entries, label, parts = [], None, None
    for kind, value in tokens(src[m.end():]):
        if kind == 'comment' and parts is None:
            label = value
        elif kind == 'string':
            parts = (parts or []) + [value]
        elif kind == 'char' and value in ',}':
            if parts is not None:
                entries.append((label, ''.join(parts)))
            label, parts = None, None
            if value == '}':
                return entries
        elif kind == 'char':
            raise SystemExit(f'{name}[]: unexpected {value!r} among the texts')
    raise SystemExit(f'{name}[] has no end')


def app_text_names(binding_h):
    src = open(binding_h, encoding='utf-8').read()
    body = re.search(r'enum class AppTextId\s*\{(.*?)\};', src, re.S).group(1)
    body = re.sub(r'//[^\n]*', '', body)
    names = [n.strip() for n in body.split(',') if n.strip()]
    return [n for n in names if n != 'Count']


def entries_from_cpp(path, binding_h):
    src = open(path, encoding='utf-8').read()
    out = []
    for name, prefix in (('kMenuText', 'menu'), ('kItemText', 'item')):
        for number, (label, text) in enumerate(array(src, name)):
            if label is not None and label.isdigit() and int(label) != number:
                raise SystemExit(f'{name}[]: the entry labelled {label} is entry {number}')
            if number > 0:
                out.append((f'{prefix}.{number}', text))
    app = array(src, 'kAppText')
    names = app_text_names(binding_h) if binding_h else None
    # The same number of ids: entry N is AppTextId N, and its label must say
    # so. Otherwise (a table from another branch than the id list) each entry
    # goes by its label, which must be an id of the list.
    in_order = names is not None and len(names) == len(app)
    if names is not None and not in_order:
        print(f'{path}: kAppText[] has {len(app)} texts, AppTextId {len(names)} ids: '
              'taking each text by its /* Name */ label', file=sys.stderr)
    for number, (label, text) in enumerate(app):
        name = names[number] if in_order else label
        if not name or (label is not None and label != name):
            raise SystemExit(f'kAppText[] entry {number} is labelled {label!r}, AppTextId says {name!r}')
        if names is not None and name not in names:
            raise SystemExit(f'kAppText[] entry {number} is labelled {label!r}, which AppTextId does not have')
        out.append((name, text))
    return out


def unquote(s):
    return ''.join(tokens_text for _, tokens_text in tokens(s))


def read_po(path):
    """(msgid, msgstr) pairs of a catalogue, header left out."""
    out, field, values = [], None, {}

    def flush():
        if 'msgid' in values and values['msgid']:
            out.append((values['msgid'], values.get('msgstr', '')))
        values.clear()

    for raw in open(path, encoding='utf-8'):
        line = raw.strip()
        if not line or line.startswith('#'):
            if not line and values:
                flush()
            continue
        m = re.match(r'(msgctxt|msgid|msgstr)\s+(".*")$', line)
        if m:
            if m.group(1) in ('msgid', 'msgctxt') and 'msgstr' in values:
                flush()
            field = m.group(1)
            values[field] = unquote(m.group(2))
        elif line.startswith('"'):
            values[field] += unquote(line)
    flush()
    return out


def quote(text):
    s = text.replace('\\', '\\\\').replace('"', '\\"').replace('\t', '\\t').replace('\r', '\\r')
    lines = s.split('\n')
    pieces = [l + '\\n' for l in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    if len(pieces) <= 1:
        return '"' + (pieces[0] if pieces else '') + '"'
    return '""\n' + '\n'.join('"' + p + '"' for p in pieces)


HEADER = ('msgid ""\nmsgstr ""\n"Project-Id-Version: outpost\\n"\n"PO-Revision-Date: \\n"\n'
          '"Last-Translator: \\n"\n"Language-Team: \\n"\n"Language: {lang}\\n"\n'
          '"MIME-Version: 1.0\\n"\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
          '"Content-Transfer-Encoding: 8bit\\n"\n')


def write_po(path, lang, entries, comments=None):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(f'# The game\'s texts{" in " + lang if lang else ""}: msgid is the text id (game/shell/TextBinding.h).\n')
        f.write(HEADER.format(lang=lang))
        for msgid, msgstr in entries:
            f.write('\n')
            if comments and msgid in comments:
                for line in comments[msgid].split('\n'):
                    f.write(f'#. {line}\n')
            f.write(f'msgid {quote(msgid)}\nmsgstr {quote(msgstr)}\n')


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest='command', required=True)
    cpp = sub.add_parser('from-cpp')
    cpp.add_argument('table')
    cpp.add_argument('--lang', required=True)
    cpp.add_argument('--ids', default=os.path.join(HERE, '..', 'game', 'shell', 'TextBinding.h'))
    cpp.add_argument('--merge', action='store_true')
    cpp.add_argument('-o', '--output', required=True)
    pot = sub.add_parser('pot')
    pot.add_argument('english')
    pot.add_argument('-o', '--output', required=True)
    args = parser.parse_args()

    if args.command == 'from-cpp':
        entries = entries_from_cpp(args.table, args.ids or None)
        if args.merge and os.path.exists(args.output):
            kept = read_po(args.output)
            have = {msgid for msgid, _ in kept}
            added = [(i, t) for i, t in entries if i not in have]
            for msgid, _ in added:
                print(f'{args.output}: added {msgid}', file=sys.stderr)
            entries = kept + added
        write_po(args.output, args.lang, entries)
    else:
        english = read_po(args.english)
        write_po(args.output, '', [(i, '') for i, _ in english], comments=dict(english))


if __name__ == '__main__':
    main()
