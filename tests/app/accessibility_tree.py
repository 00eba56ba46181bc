#!/usr/bin/python3
"""The window as assistive technology sees it, through AT-SPI: every control listed with its
role and name, the picture a graphic named by what it shows, before and after a generation.

    accessibility_tree.py PIXMOND

Run inside a D-Bus session of its own (dbus-run-session) on an X display (xvfb-run), with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1; the session starts the accessibility bus on demand.
Exit status 0 when every control is there with its name, 1 otherwise.
"""
import os
import subprocess
import sys
import time

import pyatspi


def find_application(name, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is not None and name in application.name.lower() and application.childCount > 0:
                return application
        time.sleep(0.3)
    return None


def walk(node, found):
    try:
        found.append((node.getRoleName(), node.name, node))
        for child in node:
            if child is not None:
                walk(child, found)
    except Exception:  # a node gone while walking: the rest still counts
        pass
    return found


def controls(application):
    return walk(application, [])


def first(found, role, name):
    return next((node for r, n, node in found if r == role and n == name), None)


def main():
    program = sys.argv[1]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    window = subprocess.Popen([program], env=env)
    failures = []
    try:
        application = find_application("pixmond")
        if application is None:
            print("accessibility_tree: the program never showed in the AT-SPI tree", file=sys.stderr)
            return 1
        found = controls(application)
        listed = {(role, name) for role, name, _ in found}
        print("\n".join(f"{role}: {name}" for role, name, _ in found))
        expected = [
            ("push button", "生成"), ("push button", "取剪切板文本"), ("push button", "随机颜色"),
            ("push button", "批量生成"), ("push button", "个人名片"), ("push button", "识别二维码"),
            ("text", "输入文本"), ("image", "Pixmond 标志"), ("label", "输入文本"),
            ("menu item", "程序相关"), ("menu item", "其他版本"), ("menu item", "关于"),
        ]
        failures += [f"missing {role} “{name}”" for role, name in expected if (role, name) not in listed]
        # Every button, text box and picture has a name.
        failures += [f"a {role} without a name" for role, name, _ in found
                     if role in ("push button", "text", "image") and not name]

        # Typed through the text interface and generated through the button's action: the
        # picture's name says what it shows now.
        edit = first(found, "text", "输入文本")
        generate = first(found, "push button", "生成")
        if edit is not None and generate is not None:
            edit.queryEditableText().setTextContents("你好 AT-SPI")
            actions = generate.queryAction()
            actions.doAction(next(i for i in range(actions.nActions) if actions.getName(i) in ("Press", "press", "click")))
            end = time.monotonic() + 20
            while time.monotonic() < end and first(controls(application), "image", "二维码：你好 AT-SPI") is None:
                time.sleep(0.3)
            if first(controls(application), "image", "二维码：你好 AT-SPI") is None:
                failures.append("the picture is not named “二维码：你好 AT-SPI” after a generation")
    finally:
        window.terminate()
        window.wait(10)
    for failure in failures:
        print("accessibility_tree:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
