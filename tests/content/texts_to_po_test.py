#!/usr/bin/env python3
"""scripts/texts_to_po.py: a C++ text table in the former form to a catalogue
that msgfmt compiles to the same texts, and --merge carrying new ids over."""
import gettext
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
SCRIPT = os.path.join(SOURCE, 'scripts', 'texts_to_po.py')

TABLE = r'''
namespace {
// Text 2 ends with a space.
constexpr const char* kMenuText[] = {
    /*  0 */ "",
    /*  1 */ "Lv.",
    /*  2 */ "Backpack Full! \n"
             " \n"
             " say \"hi\" \\ back ",
};
constexpr const char* kItemText[] = {
    /* 0 */ "",
    /* 1 */ "\xD0\xA1leaver Mch",
};
constexpr const char* kAppText[] = {
    /* QuitQuestion */ "Quit the game?",
    /* NewHint      */ "Tab\tthen Enter",
};
}  // namespace
'''
IDS = 'enum class AppTextId {\n    QuitQuestion,  // "Quit the game?"\n    NewHint,\n    Count\n};\n'


def run(*args):
    subprocess.run([sys.executable, SCRIPT, *args], check=True, capture_output=True, text=True)


def compiled(po, folder):
    mo = os.path.join(folder, 'out.mo')
    subprocess.run(['msgfmt', '--check', '-o', mo, po], check=True, capture_output=True)
    with open(mo, 'rb') as f:
        return gettext.GNUTranslations(f)._catalog


class TextsToPo(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.table = os.path.join(self.dir.name, 'Texts.cpp')
        self.ids = os.path.join(self.dir.name, 'TextBinding.h')
        with open(self.table, 'w', encoding='utf-8') as f:
            f.write(TABLE)
        with open(self.ids, 'w', encoding='utf-8') as f:
            f.write(IDS)

    def tearDown(self):
        self.dir.cleanup()

    def test_every_text_survives_the_catalogue(self):
        po = os.path.join(self.dir.name, 'xx.po')
        run('from-cpp', self.table, '--lang', 'xx', '--ids', self.ids, '-o', po)
        texts = compiled(po, self.dir.name)
        texts.pop('')
        self.assertEqual(texts, {
            'menu.1': 'Lv.',
            'menu.2': 'Backpack Full! \n \n say "hi" \\ back ',
            'item.1': '\u0421leaver Mch',
            'QuitQuestion': 'Quit the game?',
            'NewHint': 'Tab\tthen Enter',
        })

    def test_merge_keeps_the_catalogue_and_adds_what_it_lacks(self):
        po = os.path.join(self.dir.name, 'xx.po')
        with open(po, 'w', encoding='utf-8') as f:
            f.write('msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'
                    'msgid "menu.1"\nmsgstr "Level (edited)"\n\nmsgid "QuitQuestion"\nmsgstr ""\n"Quit\\n"\n"now?"\n')
        result = subprocess.run([sys.executable, SCRIPT, 'from-cpp', self.table, '--lang', 'xx', '--ids', self.ids,
                                 '--merge', '-o', po], check=True, capture_output=True, text=True)
        texts = compiled(po, self.dir.name)
        self.assertEqual(texts['menu.1'], 'Level (edited)')
        self.assertEqual(texts['QuitQuestion'], 'Quit\nnow?')
        self.assertEqual(texts['NewHint'], 'Tab\tthen Enter')
        self.assertIn('added NewHint', result.stderr)
        self.assertNotIn('added menu.1', result.stderr)

    def test_a_table_that_disagrees_with_the_ids_is_refused(self):
        with open(self.ids, 'w', encoding='utf-8') as f:
            f.write('enum class AppTextId {\n    QuitQuestion,\n    OtherHint,\n    Count\n};\n')
        result = subprocess.run([sys.executable, SCRIPT, 'from-cpp', self.table, '--lang', 'xx', '--ids', self.ids,
                                 '-o', os.path.join(self.dir.name, 'xx.po')], capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("labelled 'NewHint', AppTextId says 'OtherHint'", result.stderr)

    def test_a_table_of_another_branch_goes_by_its_labels(self):
        # The merged id list has an id more than the branch's table.
        with open(self.ids, 'w', encoding='utf-8') as f:
            f.write('enum class AppTextId {\n    QuitQuestion,\n    LanguageName,\n    NewHint,\n    Count\n};\n')
        po = os.path.join(self.dir.name, 'xx.po')
        run('from-cpp', self.table, '--lang', 'xx', '--ids', self.ids, '-o', po)
        texts = compiled(po, self.dir.name)
        self.assertEqual((texts['QuitQuestion'], texts['NewHint']), ('Quit the game?', 'Tab\tthen Enter'))
        self.assertNotIn('LanguageName', texts)
        # A label the list lacks is refused.
        with open(self.ids, 'w', encoding='utf-8') as f:
            f.write('enum class AppTextId {\n    QuitQuestion,\n    LanguageName,\n    OtherHint,\n    Count\n};\n')
        result = subprocess.run([sys.executable, SCRIPT, 'from-cpp', self.table, '--lang', 'xx', '--ids', self.ids,
                                 '-o', po], capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("labelled 'NewHint', which AppTextId does not have", result.stderr)

    def test_the_template_has_every_id_empty_with_the_english_as_comment(self):
        pot = os.path.join(self.dir.name, 'outpost.pot')
        run('pot', os.path.join(SOURCE, 'content', 'locale', 'en.po'), '-o', pot)
        with open(pot, encoding='utf-8') as f:
            text = f.read()
        self.assertIn('#. Quit the game?\nmsgid "QuitQuestion"\nmsgstr ""\n', text)
        self.assertIn('#. buy \n#.  Automatic picking\nmsgid "menu.23"\nmsgstr ""\n', text)
        self.assertIn('#. Ads will start in \nmsgid "menu.49"', text)


if __name__ == '__main__':
    unittest.main()
