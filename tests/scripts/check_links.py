#!/usr/bin/env python3
"""Checks that every relative link in README.md and docs/*.md resolves: the file or folder it
names exists, and an anchor (#...) names a heading of the Markdown file it points into.

    check_links.py ROOT

Links to other sites (a scheme such as https:) are not followed. Links inside code (fenced
blocks and `spans`) are not links. Fails, naming each broken link with its file and line, and
also when it found no relative link at all: then it checked nothing.
"""
import os
import re
import sys

LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(([^()\s]*(?:\([^()\s]*\)[^()\s]*)*)(?:\s+\"[^\"]*\")?\)")
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def prose_lines(text):
    """The lines of a Markdown text with fenced code blocks blanked and code spans removed."""
    fence = None
    for line in text.splitlines():
        opening = re.match(r"^\s*(```+|~~~+)", line)
        if fence:
            if opening and opening.group(1)[0] == fence[0] and len(opening.group(1)) >= len(fence):
                fence = None
            yield ""
        elif opening:
            fence = opening.group(1)
            yield ""
        else:
            yield re.sub(r"(`+)(?:(?!\1).)+?\1", "", line)


def slug(heading):
    """The anchor a heading gets: lower case, punctuation dropped, spaces as hyphens."""
    text = re.sub(r"`", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def headings(path):
    """The headings outside fenced blocks, as written (code spans count for anchors)."""
    result = []
    fence = None
    for line in open(path, encoding="utf-8").read().splitlines():
        opening = re.match(r"^\s*(```+|~~~+)", line)
        if fence:
            if opening and opening.group(1)[0] == fence[0]:
                fence = None
        elif opening:
            fence = opening.group(1)
        elif re.match(r"^#{1,6}\s", line):
            result.append(line)
    return result


def anchors_of(path, cache={}):
    """The anchors of a Markdown file's headings; a repeated one gets -1, -2, ..."""
    if path not in cache:
        found, seen = set(), {}
        for line in headings(path):
            base = slug(re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line).group(1))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
        cache[path] = found
    return cache[path]


def main(argv):
    if len(argv) != 1:
        sys.exit(__doc__)
    root = argv[0]
    files = [os.path.join(root, "README.md")]
    docs = os.path.join(root, "docs")
    files += sorted(os.path.join(docs, f) for f in os.listdir(docs) if f.endswith(".md"))
    broken, checked = [], 0
    for path in files:
        for number, line in enumerate(prose_lines(open(path, encoding="utf-8").read()), 1):
            for target in LINK.findall(line):
                if not target or SCHEME.match(target):
                    continue
                checked += 1
                where, _, anchor = target.partition("#")
                resolved = os.path.normpath(os.path.join(os.path.dirname(path), where)) if where else path
                name = f"{os.path.relpath(path, root)}:{number}: {target}"
                if not os.path.exists(resolved):
                    broken.append(f"{name}: {os.path.relpath(resolved, root)} does not exist")
                elif anchor:
                    if not resolved.endswith(".md"):
                        broken.append(f"{name}: an anchor into a file that is not Markdown")
                    elif anchor not in anchors_of(resolved):
                        broken.append(f"{name}: {os.path.relpath(resolved, root)} has no heading '#{anchor}'")
    for line in broken:
        print(f"check_links: {line}", file=sys.stderr)
    if broken:
        print(f"check_links: {len(broken)} of {checked} links are broken", file=sys.stderr)
        return 1
    if checked == 0:
        print("check_links: no relative link found: nothing was checked", file=sys.stderr)
        return 1
    print(f"check_links: {checked} links in {len(files)} files resolve", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
