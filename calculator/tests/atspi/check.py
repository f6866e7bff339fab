"""Reads the running calculator over AT-SPI, as a screen reader does, and drives it
with the mouse and keyboard (xdotool) and the accessible actions. Exits non-zero with a message
naming the first check that failed.

    check.py PID    (the calculator's process id, started by run.sh)
"""

import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 15.0  # seconds that any expected change may take

events = []  # (type, role name, name, description) of every event received
EVENT_TYPES = ("object:property-change:accessible-name", "object:property-change:accessible-description",
               "object:state-changed:showing", "window:create", "object:state-changed:focused")


def on_event(event):
    try:
        source = event.source
        events.append((event.type, source.getRoleName(), source.name or "", source.description or ""))
    except Exception:  # a source that went away meanwhile
        pass


def pump(seconds=0.05):
    """Lets the bus deliver events for a moment."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def fail(message):
    print(f"atspi: FAILED: {message}", file=sys.stderr)
    sys.exit(1)


def ok(message):
    print(f"atspi: ok: {message}")


def wait_for(what, probe):
    """Calls probe until it returns something true; fails naming `what` after TIMEOUT."""
    end = time.monotonic() + TIMEOUT
    last = None
    while time.monotonic() < end:
        try:
            last = probe()
        except Exception as error:  # objects come and go while the window changes
            last = error
        if last and not isinstance(last, Exception):
            return last
        pump(0.1)
    fail(f"{what} (last seen: {last!r})")


def walk(node):
    yield node
    if node.getRole() == pyatspi.ROLE_TABLE:
        return  # cells are read through the table interface
    for child in node:
        if child is not None:
            yield from walk(child)


def find(root, role, name):
    for node in walk(root):
        if node.getRole() == role and node.name == name:
            return node
    return None


def states(node):
    return node.getState()


def cell_name(table, row, col):
    return cell(table, row, col).name


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def type_text(text):
    xdotool("type", "--delay", "30", "--", text)


def key(*names):
    xdotool("key", "--delay", "30", *names)


def click(node):
    """Clicks the middle of an object on the screen, as a user does with the mouse."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if box.width <= 0 or box.height <= 0:
        fail(f'"{node.name}" has no place on the screen ({box.x}, {box.y}, {box.width} x {box.height})')
    xdotool("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")


def focus(node, target=None):
    """Clicks `target` (or `node` itself) until `node` has the focus."""
    click(target or node)
    wait_for(f'the focus on "{node.name}"', lambda: states(node).contains(pyatspi.STATE_FOCUSED))


def cell(table, row, col):
    return table.queryTable().getAccessibleAt(row, col)


def press(node):
    """Presses a button or option through its first accessible action, as a screen reader does."""
    node.queryAction().doAction(0)


def wait_until_heard(targets):
    """Moves the focus between the targets until a focus event arrives: the program starts to send
    the events that a listener asked for only once it has heard of that listener, some time after
    it was registered on the bus."""
    end = time.monotonic() + TIMEOUT
    turn = 0
    while time.monotonic() < end:
        events.clear()
        if turn > 0 and turn % 3 == 0:
            # The program may have missed the registration (it reads the listeners when it starts
            # and when it is told of a new one): tell it again.
            pyatspi.Registry.deregisterEventListener(on_event, *EVENT_TYPES)
            pyatspi.Registry.registerEventListener(on_event, *EVENT_TYPES)
        click(targets[turn % len(targets)])
        turn += 1
        for _ in range(10):
            pump(0.1)
            if any(e[0].startswith("object:state-changed:focused") for e in events):
                return
    focused = [t.name for t in targets if states(t).contains(pyatspi.STATE_FOCUSED)]
    fail(f"the program sends no focus events to this listener (focused now: {focused}, events: {events[-5:]})")


def check_undo(app, grid_a, rows_a):
    """Undo and redo on matrix A: "Очистить" from its menu and a shrink of its size come back whole
    with Ctrl+Z and go again with Ctrl+Y. A holds the 3 x 3 example of the determinant."""
    typed = [cell_name(grid_a, r, c) for r in range(1, 4) for c in range(1, 4)]
    cleared = [f"A, строка {r}, столбец {c}: 0" for r in range(1, 4) for c in range(1, 4)]

    def names():
        table = grid_a.queryTable()
        return [cell_name(grid_a, r, c) for r in range(1, min(table.nRows, 4)) for c in range(1, min(table.nColumns, 4))]

    focus(grid_a, cell(grid_a, 1, 1))
    events.clear()
    key("Menu")
    key("Up")
    wait_for('"Очистить" heard as it takes the focus in the menu',
             lambda: any(e[0].startswith("object:state-changed:focused") and e[1] == "menu item"
                         and e[2] == "Очистить" for e in events))
    key("Return")
    wait_for("matrix A cleared", lambda: names() == cleared)
    key("ctrl+z")
    wait_for("matrix A back as typed after Ctrl+Z", lambda: names() == typed)
    key("ctrl+y")
    wait_for("matrix A cleared again after Ctrl+Y", lambda: names() == cleared)
    key("ctrl+z")
    wait_for("matrix A back as typed", lambda: names() == typed)
    ok('"Очистить" comes back whole with Ctrl+Z and goes again with Ctrl+Y')

    focus(rows_a)
    key("ctrl+a")
    type_text("2")
    key("Return")
    wait_for("matrix A of order 2", lambda: (grid_a.queryTable().nRows, grid_a.queryTable().nColumns) == (3, 3))
    focus(grid_a, cell(grid_a, 1, 1))
    key("ctrl+z")
    wait_for("matrix A of order 3 again, as typed, after Ctrl+Z", lambda: names() == typed)
    if rows_a.queryText().getText(0, -1) != "3":
        fail(f'"Строк матрицы A" shows {rows_a.queryText().getText(0, -1)!r} after the undo, not "3"')
    key("ctrl+y")
    wait_for("matrix A of order 2 again after Ctrl+Y",
             lambda: (grid_a.queryTable().nRows, grid_a.queryTable().nColumns) == (3, 3))
    ok("a shrunk size comes back with its values with Ctrl+Z and goes again with Ctrl+Y")

    # A file opened over the typed values, through the open dialog (its file name field has the focus).
    key("ctrl+z")
    wait_for("matrix A of order 3 again, as typed", lambda: names() == typed)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "m.csv")
        with open(path, "w", encoding="utf-8") as f:
            f.write("4,5\n6,7\n")
        key("ctrl+o")
        wait_for("the open dialog", lambda: next((n for n in walk(app) if n.getRole() in (
            pyatspi.ROLE_DIALOG, pyatspi.ROLE_FILE_CHOOSER) and states(n).contains(pyatspi.STATE_SHOWING)), None))
        type_text(path)
        key("Return")
        opened = ["A, строка 1, столбец 1: 4", "A, строка 1, столбец 2: 5",
                  "A, строка 2, столбец 1: 6", "A, строка 2, столбец 2: 7"]
        wait_for("the file's 2 x 2 matrix in A", lambda: names() == opened)
    key("ctrl+z")
    wait_for("matrix A of order 3 again, as typed, after Ctrl+Z", lambda: names() == typed)
    key("ctrl+y")
    wait_for("the file's matrix again after Ctrl+Y", lambda: names() == opened)
    ok("a file opened over typed values comes back whole with Ctrl+Z and goes again with Ctrl+Y")


def check_step_levels(tree):
    """Each line of the steps tells its level in the outline in its description: the matrix and the
    expansion on the first, the expansion's lines one deeper."""
    def levels():
        table = tree.queryTable()
        return [table.getAccessibleAt(r, 0).description for r in range(min(table.nRows, 3))]
    expected = ["уровень 1", "уровень 1", "уровень 2"]
    wait_for(f"the first lines of the steps described as {expected}", lambda: levels() == expected)
    ok("the lines of the steps tell their level in the outline: " + ", ".join(expected))


def check_exact(found, equals, result, determinant):
    """The exact values beside the rounded ones, as a screen reader reads them: the determinant's
    description and, for the inverse of A = (-12 3 / 0 2), a result cell's description with its
    reduced fraction. Leaves the window in the determinant's mode, as it found it."""
    wait_for("the determinant described by its exact value",
             lambda: "Точное значение: " in (determinant.description or "") and "24" in determinant.description)
    inverse = found[(pyatspi.ROLE_RADIO_BUTTON, "Обратная матрица")]
    click(inverse)
    wait_for('"Обратная матрица" checked', lambda: states(inverse).contains(pyatspi.STATE_CHECKED))
    press(equals)
    wait_for("the inverse's cell (1, 1) described as the exact -1/12",
             lambda: re.search(r"Точное значение: [-\u2212]1/12(\D|$)", cell(result, 1, 1).description or ""))
    wait_for("the inverse's cell (1, 2) described as the exact 1/8",
             lambda: re.search(r"Точное значение: 1/8(\D|$)", cell(result, 1, 2).description or ""))
    click(found[(pyatspi.ROLE_RADIO_BUTTON, "Определитель")])
    wait_for('"Определитель" checked again', lambda: states(found[(pyatspi.ROLE_RADIO_BUTTON, "Определитель")])
             .contains(pyatspi.STATE_CHECKED))
    ok("the exact values reach a screen reader: the determinant's and the inverse's fractions in their descriptions")


def main():
    pid = int(sys.argv[1])
    pyatspi.Registry.registerEventListener(on_event, *EVENT_TYPES)

    app = wait_for("the calculator on the accessibility bus",
                   lambda: next((a for a in pyatspi.Registry.getDesktop(0)
                                 if a is not None and a.get_process_id() == pid), None))
    window = wait_for("the window with the frame role", lambda: find(app, pyatspi.ROLE_FRAME, "Операции  с матрицами"))
    ok("the window is a frame named by its title")

    # The controls: names and roles.
    controls = [
        (pyatspi.ROLE_TEXT, "Строк матрицы A"), (pyatspi.ROLE_TEXT, "Столбцов матрицы A"),
        (pyatspi.ROLE_TEXT, "Строк матрицы B"), (pyatspi.ROLE_TEXT, "Столбцов матрицы B"),
        (pyatspi.ROLE_TEXT, "Выражение"), (pyatspi.ROLE_TEXT, "Элемент матрицы A"),
        (pyatspi.ROLE_TEXT, "Элемент матрицы B"),
        (pyatspi.ROLE_TABLE, "Матрица A"), (pyatspi.ROLE_TABLE, "Матрица B"), (pyatspi.ROLE_TABLE, "Результат"),
        (pyatspi.ROLE_PUSH_BUTTON, "Вычислить"), (pyatspi.ROLE_PANEL, "Операция"),
        (pyatspi.ROLE_RADIO_BUTTON, "Сложение"), (pyatspi.ROLE_RADIO_BUTTON, "Вычитание"),
        (pyatspi.ROLE_RADIO_BUTTON, "Умножение"), (pyatspi.ROLE_RADIO_BUTTON, "Определитель"),
        (pyatspi.ROLE_RADIO_BUTTON, "Обратная матрица"), (pyatspi.ROLE_RADIO_BUTTON, "Выражение"),
        (pyatspi.ROLE_LABEL, "Размерность матриц"), (pyatspi.ROLE_LABEL, "A:"), (pyatspi.ROLE_LABEL, "B:"),
    ]
    found = {}
    for role, name in controls:
        node = find(window, role, name)
        if node is None:
            fail(f'no {role} named "{name}" in the window')
        found[(role, name)] = node
    ok("every control has its Russian name and its role")

    addition = found[(pyatspi.ROLE_RADIO_BUTTON, "Сложение")]
    if not states(addition).contains(pyatspi.STATE_CHECKED):
        fail('"Сложение" is not the checked option at start-up')
    if states(found[(pyatspi.ROLE_TEXT, "Строк матрицы B")]).contains(pyatspi.STATE_ENABLED):
        fail('"Строк матрицы B" is enabled in the addition mode')
    ok('"Сложение" is checked and the size fields of B are disabled')

    grid_a = found[(pyatspi.ROLE_TABLE, "Матрица A")]
    grid_b = found[(pyatspi.ROLE_TABLE, "Матрица B")]
    result = found[(pyatspi.ROLE_TABLE, "Результат")]
    equals = found[(pyatspi.ROLE_PUSH_BUTTON, "Вычислить")]
    table_a = grid_a.queryTable()
    if (table_a.nRows, table_a.nColumns) != (3, 3):
        fail(f"matrix A has {table_a.nRows} x {table_a.nColumns} cells, not 3 x 3 with its headers")
    headers = (cell_name(grid_a, 0, 1), cell_name(grid_a, 1, 0), cell_name(grid_a, 2, 2))
    if headers != ("столбец 1", "строка 1", "A, строка 2, столбец 2: 0"):
        fail(f"the cells of matrix A are named {headers}")
    ok("the cells of matrix A are named by their row, column and value")

    # Typing into cells, as a user does: a typed character opens the cell editor, Enter writes it.
    window_id = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                               check=True, capture_output=True, text=True).stdout.split()[0]
    xdotool("windowactivate", "--sync", window_id)
    wait_until_heard([cell(grid_a, 1, 1), cell(grid_b, 1, 1)])
    typed = [(grid_a, 1, 1, "-12"), (grid_a, 1, 2, "3"), (grid_a, 2, 2, "2"), (grid_b, 1, 1, "5")]
    for grid, row, col, text in typed:
        focus(grid, cell(grid, row, col))
        type_text(text)
        key("Return")
    for grid, row, col, name in [(grid_a, 1, 1, "A, строка 1, столбец 1: -12"),
                                 (grid_a, 1, 2, "A, строка 1, столбец 2: 3"),
                                 (grid_a, 2, 2, "A, строка 2, столбец 2: 2"),
                                 (grid_b, 1, 1, "B, строка 1, столбец 1: 5")]:
        wait_for(f'the cell ({row}, {col}) of "{grid.name}" named "{name}"',
                 lambda: cell_name(grid, row, col) == name)
    if not any(e[0].startswith("object:property-change:accessible-name") and e[2] == "A, строка 1, столбец 1: -12"
               for e in events):
        fail("no name change was announced for the typed cell (1, 1) of matrix A")
    ok("typed cells are named with their new values, and the change is announced")

    # "=" from the keyboard (Tab from matrix B, then Enter): the result grid shows up with its values
    # in its description and its cells.
    events.clear()
    key("Tab")
    wait_for('the focus on "Вычислить" after Tab', lambda: states(equals).contains(pyatspi.STATE_FOCUSED))
    key("Return")
    description = "Строк: 2, столбцов: 2. Строка 1: -7; 3. Строка 2: 0; 2."
    wait_for("the result grid showing", lambda: states(result).contains(pyatspi.STATE_SHOWING))
    wait_for(f'the result described as "{description}"', lambda: result.description == description)
    if cell_name(result, 1, 1) != "Результат, строка 1, столбец 1: -7":
        fail(f"the result cell (1, 1) is named {cell_name(result, 1, 1)!r}")
    wait_for("the description change of the result announced",
             lambda: any(e[0].startswith("object:property-change:accessible-description") and e[3] == description
                         for e in events))
    ok("Tab and Enter press \"=\"; the result grid is shown, described, its cells named, and the change announced")

    # The determinant: shown in its panel, read with its caption, and announced.
    events.clear()
    click(found[(pyatspi.ROLE_RADIO_BUTTON, "Определитель")])
    wait_for('"Определитель" checked', lambda: states(found[(pyatspi.ROLE_RADIO_BUTTON, "Определитель")])
             .contains(pyatspi.STATE_CHECKED))
    press(equals)
    wait_for("the determinant -24 announced",
             lambda: any(e[0].startswith("object:property-change:accessible-name") and e[1] == "label"
                         and e[2] == "-24" for e in events))
    value = wait_for('the label "-24" in the window', lambda: find(window, pyatspi.ROLE_LABEL, "-24"))
    labelled = [t.name for r in value.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                for t in (r.getTarget(i) for i in range(r.getNTargets()))]
    if "Определитель" not in labelled:
        fail(f'the determinant is labelled by {labelled}, not by "Определитель"')
    ok("the determinant is shown, labelled by its caption and announced")
    check_exact(found, equals, result, value)

    # A screen reader's "Toggle" on an option does what its click does: the operation switches, and
    # the sign between A and B and the size fields follow.
    product = found[(pyatspi.ROLE_RADIO_BUTTON, "Умножение")]
    actions = product.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if "Toggle" not in names:
        fail(f'"Умножение" offers the actions {names}, no "Toggle"')
    actions.doAction(names.index("Toggle"))
    wait_for('"Умножение" checked', lambda: states(product).contains(pyatspi.STATE_CHECKED))
    wait_for('the sign "x" between A and B', lambda: find(window, pyatspi.ROLE_LABEL, "x"))
    columns_b = found[(pyatspi.ROLE_TEXT, "Столбцов матрицы B")]
    wait_for('"Столбцов матрицы B" enabled', lambda: states(columns_b).contains(pyatspi.STATE_ENABLED))
    press(equals)
    description = "Строк: 2, столбцов: 2. Строка 1: -60; 0. Строка 2: 0; 0."
    wait_for(f'the product described as "{description}"', lambda: result.description == description)
    ok('the "Toggle" action on "Умножение" switches to the product, and "=" computes it')

    # An action answers at once, also where an entry left on the way is refused: the message box
    # follows the answer, as it follows a click, and the operation stays.
    options = ["Сложение", "Вычитание", "Умножение", "Определитель", "Обратная матрица", "Выражение"]
    option = {name: found[(pyatspi.ROLE_RADIO_BUTTON, name)] for name in options}

    def toggle(name):
        actions = option[name].queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        started = time.monotonic()
        try:
            actions.doAction(names.index("Toggle"))
        except GLib.GError as error:  # a reader waits a limited time for the answer
            fail(f'"Toggle" on "{name}" got no answer: {error}')
        return time.monotonic() - started

    focus(grid_a, cell(grid_a, 2, 1))
    type_text("abc")
    took = toggle("Вычитание")
    if took > 2:
        fail(f'"Toggle" on "Вычитание" answered after {took:.1f} s, once its message box was closed')
    alert = wait_for("the refusal's message box after the action",
                     lambda: next((n for n in walk(app) if n.getRole() == pyatspi.ROLE_ALERT), None))
    if alert.description != "Введите число!":
        fail(f"the refusal says {alert.description!r}")
    key("Return")
    wait_for("the message box closed", lambda: not any(n.getRole() == pyatspi.ROLE_ALERT for n in walk(app)) or None)
    key("Escape")  # the entry is given up
    wait_for('"Умножение" still checked', lambda: states(option["Умножение"]).contains(pyatspi.STATE_CHECKED))
    if states(option["Вычитание"]).contains(pyatspi.STATE_CHECKED):
        fail('the refused "Toggle" checked "Вычитание"')
    ok(f'"Toggle" answers at once ({took:.2f} s) and its refusal follows, changing nothing')

    # Each option's "Toggle", from every other operation, switches the window as its click does:
    # the sign between A and B, matrix B and its size fields, and the expression field follow.
    signs = {"Сложение": "+", "Вычитание": "-", "Умножение": "x"}
    rows_b = found[(pyatspi.ROLE_TEXT, "Строк матрицы B")]
    expression = found[(pyatspi.ROLE_TEXT, "Выражение")]

    def showing(node):
        return states(node).contains(pyatspi.STATE_SHOWING)

    def look():
        checked = [name for name in options if states(option[name]).contains(pyatspi.STATE_CHECKED)]
        sign = [n.name for n in walk(window) if n.getRole() == pyatspi.ROLE_LABEL and n.name in ("+", "-", "x")
                and showing(n)]
        return (checked, sign, showing(grid_b), showing(rows_b), states(rows_b).contains(pyatspi.STATE_ENABLED),
                states(columns_b).contains(pyatspi.STATE_ENABLED), showing(expression))

    def expected(name):
        k = options.index(name) + 1
        uses_b = k < 4 or k == 6
        return ([name], [signs[name]] if name in signs else [], uses_b, uses_b, k == 6, k in (3, 6), k == 6)

    pairs = 0
    for source in options:
        for target in options:
            if source == target:
                continue
            toggle(source)
            wait_for(f'the window of "{source}"', lambda: look() == expected(source))
            toggle(target)
            wait_for(f'"{source}" -> "{target}": the window of "{target}"', lambda: look() == expected(target))
            pairs += 1
    toggle("Умножение")
    wait_for('the window of "Умножение" again', lambda: look() == expected("Умножение"))
    ok(f'"Toggle" switches the window as a click does for all {pairs} pairs of operations')

    # A refused size: the message box is an alert whose description is the message.
    rows_a = found[(pyatspi.ROLE_TEXT, "Строк матрицы A")]
    focus(rows_a)
    key("ctrl+a")
    type_text("0")
    key("Return")
    message = "Введите число, большее нуля!"
    alert = wait_for("a message box with the alert role",
                     lambda: next((n for n in walk(app) if n.getRole() == pyatspi.ROLE_ALERT), None))
    if alert.name != "Tolvane" or alert.description != message:
        fail(f"the message box is named {alert.name!r} and described {alert.description!r}")
    ok("a refused size shows an alert named \"Tolvane\" that describes the message")
    key("Return")
    wait_for("the message box closed",
             lambda: not any(n.getRole() == pyatspi.ROLE_ALERT for n in walk(app)) or None)
    ok("Enter closes the message box")

    # The steps of the 3 x 3 determinant, opened from the determinant panel's context menu: the
    # expansion along the first column reads 8 + 1 − 3 = 6.
    key("ctrl+a")
    type_text("3")
    key("Return")
    determinant = found[(pyatspi.ROLE_RADIO_BUTTON, "Определитель")]
    click(determinant)
    wait_for('"Определитель" checked', lambda: states(determinant).contains(pyatspi.STATE_CHECKED))
    wait_for("matrix A of order 3", lambda: (grid_a.queryTable().nRows, grid_a.queryTable().nColumns) == (4, 4))
    example = [[2, 0, 1], [1, 3, 2], [1, 1, 2]]
    for r, values in enumerate(example, start=1):
        for c, v in enumerate(values, start=1):
            focus(grid_a, cell(grid_a, r, c))
            type_text(str(v))
            key("Return")
    wait_for("the last cell of the example typed", lambda: cell_name(grid_a, 3, 3) == "A, строка 3, столбец 3: 2")
    press(equals)
    value = wait_for('the determinant "6"', lambda: find(window, pyatspi.ROLE_LABEL, "6"))
    # The value takes the focus when clicked; the Menu key opens its menu there.
    focus(value)
    events.clear()
    key("Menu")
    # The popup menu is not among the application's children on the bus: its entries are heard
    # as they take the focus, and chosen with the keys.
    key("Down", "Down")
    heard = wait_for("the menu's entries heard as they take the focus",
                     lambda: (lambda items: items if items and items[-1] == "Ход решения…" else None)(
                         [e[2] for e in events if e[0].startswith("object:state-changed:focused")
                          and e[1] == "menu item"]))
    if heard[0] != "Копировать":
        fail(f"the determinant panel's menu reads {heard}")
    key("Return")
    steps = wait_for('the window "Ход решения"', lambda: find(app, pyatspi.ROLE_FRAME, "Ход решения"))
    tree = wait_for("the outline of the steps",
                    lambda: next((n for n in walk(steps) if n.name == "Ход решения"
                                  and n.getRole() in (pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE)), None))

    def first_lines():
        table = tree.queryTable()
        return [table.getAccessibleAt(r, 0).name for r in range(min(table.nRows, 8))]
    lines = wait_for("the expansion 8 + 1 − 3 = 6 among the first lines",
                     lambda: (lambda got: got if any("8 + 1 − 3 = 6" in line for line in got) else None)(first_lines()))
    ok("the determinant panel's menu opens the steps; their first lines read " + " | ".join(lines))
    check_step_levels(tree)
    key("Escape")
    wait_for('the window "Ход решения" closed', lambda: not states(steps).contains(pyatspi.STATE_SHOWING))
    ok("Escape closes the steps")
    check_undo(app, grid_a, rows_a)
    print("atspi: all checks passed")


if __name__ == "__main__":
    main()
