#!/usr/bin/env python3
"""Brings into a Qt .ts file the texts that lupdate cannot attribute to a context.

Several sources translate through a file-local helper,

    QString tr(const char *text) { return QCoreApplication::translate("Context", text); }

whose calls, tr("..."), lupdate skips ("tr() cannot be called without context"). This adds each
literal passed to such a helper to the .ts under the helper's context, as an unfinished message,
and makes live again a message lupdate marked vanished that such a helper still uses, keeping its
translation.

Usage: wrapped_texts.py <source folder> <ts file>
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

HELPER = re.compile(
    r'QString\s+(\w+)\s*\(\s*const\s+char\s*\*\s*(\w+)\s*\)\s*\{\s*return\s+'
    r'QCoreApplication::translate\(\s*"([^"]+)"\s*,\s*\2\s*\)\s*;\s*\}', re.S)
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def decode(literal):
    """The text of a C++ narrow string literal written in UTF-8."""
    out = bytearray()
    i = 0
    raw = literal.encode('utf-8')
    simple = {ord('n'): 10, ord('t'): 9, ord('r'): 13, ord('"'): 34, ord('\\'): 92, ord("'"): 39}
    while i < len(raw):
        c = raw[i]
        if c != 0x5C:
            out.append(c)
            i += 1
            continue
        n = raw[i + 1]
        if n in simple:
            out.append(simple[n])
            i += 2
        elif n in (ord('u'), ord('U')):
            width = 4 if n == ord('u') else 8
            out += chr(int(raw[i + 2:i + 2 + width], 16)).encode('utf-8')
            i += 2 + width
        elif n == ord('x'):
            j = i + 2
            while j < len(raw) and chr(raw[j]) in '0123456789abcdefABCDEF':
                j += 1
            out.append(int(raw[i + 2:j], 16) & 0xFF)
            i = j
        else:
            out.append(n)
            i += 2
    return out.decode('utf-8')


def wrapped_texts(source_dir):
    found = set()
    for root, _, files in os.walk(source_dir):
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h')):
                continue
            text = open(os.path.join(root, name), encoding='utf-8').read()
            for helper in HELPER.finditer(text):
                function, context = helper.group(1), helper.group(3)
                call = re.compile(r'(?<![\w:.>])' + function + r'\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)')
                for c in call.finditer(text):
                    found.add((context, decode(''.join(LITERAL.findall(c.group(1))))))
    return found


def main(source_dir, ts_file):
    tree = ET.parse(ts_file)
    root = tree.getroot()
    contexts = {c.find('name').text: c for c in root.findall('context')}
    added = revived = 0
    for context, source in sorted(wrapped_texts(source_dir)):
        node = contexts.get(context)
        if node is None:
            node = ET.SubElement(root, 'context')
            ET.SubElement(node, 'name').text = context
            contexts[context] = node
        message = next((m for m in node.findall('message')
                        if (m.find('source').text or '') == source), None)
        if message is None:
            message = ET.SubElement(node, 'message')
            ET.SubElement(message, 'source').text = source
            ET.SubElement(message, 'translation').set('type', 'unfinished')
            added += 1
            continue
        translation = message.find('translation')
        if translation.get('type') in ('vanished', 'obsolete'):
            if translation.text:
                del translation.attrib['type']
            else:
                translation.set('type', 'unfinished')
            revived += 1
    tree.write(ts_file, encoding='utf-8', xml_declaration=True)
    print(f'{added} texts added, {revived} kept from helpers lupdate cannot read')


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
