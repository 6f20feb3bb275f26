#!/usr/bin/env python3
"""Prints the figures of a bench run and the targets that they meet or miss: summarise.py BENCH.TSV."""
import sys

COLUMNS = [("load", "load", "ms"), ("chromium-load", "Chromium", "ms"), ("resize", "resize", "ms"),
           ("chromium-resize", "Chromium", "ms"), ("repaint", "repaint", "ms"), ("update", "update", "ms"),
           ("update-paints", "paints", ""), ("load-paints", "load paints", ""), ("memory", "memory", "MB"),
           ("keystroke", "keystroke", "ms")]
GROWING = ("article", "table", "styled")
MEMORY_LIMITS = {"article-10x": 60, "table-10x": 30, "styled-10x": 25, "dialog": 2}
NESTED = {"nested": 2, "nested-horizontal": 4, "nested-grid": 4}
GROWTH_OF_CHANGES = 1.3


def targets(figures):
    """Yields (what, figure, limit) for each target; either is None where its figures are not all there."""
    def figure(name, metric):
        return figures.get((name, metric))

    def target(what, value, limit):
        return what, value, limit
    for kind in GROWING:
        for size in ("1x", "10x"):
            name = f"{kind}-{size}"
            yield target(f"load {name} <= Chromium's", figure(name, "load"), figure(name, "chromium-load"))
        yield target(f"resize {kind}-10x <= Chromium's", figure(f"{kind}-10x", "resize"),
                     figure(f"{kind}-10x", "chromium-resize"))
    chromium_dialog = figure("dialog", "chromium-load")
    yield target("load dialog <= 2 x Chromium's", figure("dialog", "load"),
                 chromium_dialog and 2 * chromium_dialog)
    for kind in GROWING:
        for metric in ("repaint", "update"):
            small = figure(f"{kind}-1x", metric)
            yield target(f"{metric} {kind}-10x <= {GROWTH_OF_CHANGES} x -1x", figure(f"{kind}-10x", metric),
                         small and GROWTH_OF_CHANGES * small)
    for name, limit in MEMORY_LIMITS.items():
        yield target(f"memory {name} (MB)", figure(name, "memory"), limit)
    for kind in GROWING:
        big, small = figure(f"{kind}-10x", "load"), figure(f"{kind}-1x", "load")
        yield target(f"growth {kind}: load -10x / -1x", big and small and big / small, 10)
    longest, long = figure("article-20x", "load"), figure("article-10x", "load")
    yield target("growth article: load -20x / -10x", longest and long and longest / long, 2.2)
    for kind, limit in NESTED.items():
        deep, shallow = figure(f"{kind}-16", "load"), figure(f"{kind}-8", "load")
        yield target(f"nesting {kind}: load 16 / 8", deep and shallow and deep / shallow, limit)
    article, paragraph = figure("article-1x", "keystroke"), figure("paragraph", "keystroke")
    yield target("keystroke article-1x (ms)", article, 16)
    yield target("keystroke article-1x <= 3 x one paragraph", article, paragraph and 3 * paragraph)
    sizes = [figure(module, "stripped-size") for module in ("pelorid.dll", "tmL80U.dll")]
    yield target("stripped DLLs together (MB)", None if None in sizes else sum(sizes), 4)
    for name in sorted({name for name, metric in figures if metric == "load-paints"}):
        yield target(f"paints of a load of {name}", figure(name, "load-paints"), 1)
    for name in sorted({name for name, metric in figures if metric == "busy-memory"}):
        yield target(f"busy {name}: growth from its scripts (MB)", figure(name, "busy-memory"), 500)
        yield target(f"busy {name}: longest wait for a click (ms)", figure(name, "busy-click-ms"), 1000)
        yield target(f"busy {name}: longest that one message held the thread (ms)",
                     figure(name, "busy-longest-dispatch-ms"), 1000)
        yield target(f"busy {name}: load, frames included (ms)", figure(name, "busy-load-ms"), 1000)
        yield target(f"busy {name}: wait for a click at once after the load (ms)", figure(name, "busy-first-click-ms"),
                     1000)
        quiet, ticks = figure("busy-quiet", "busy-timer-ticks"), figure(name, "busy-timer-ticks")
        slowed = None if quiet is None or ticks is None else quiet / ticks if ticks else float("inf")
        yield target(f"busy {name}: page's timer rate alone / beside the busy scripts", slowed, 2)
        quiet, ticks = figure("busy-quiet", "busy-slow-timer-ticks"), figure(name, "busy-slow-timer-ticks")
        slowed = None if quiet is None or ticks is None else quiet / ticks if ticks else float("inf")
        yield target(f"busy {name}: page's timer of a second alone / beside the busy scripts", slowed, 2)
    for name in sorted({name for name, metric in figures if metric == "idle-timers"}):
        yield target(f"idle {name}: timer messages in a second", figure(name, "idle-timers"), 0)


def main(path):
    figures = {}
    with open(path, encoding="ascii") as lines:
        for line in lines:
            name, metric, value = line.rstrip("\n").split("\t")
            figures[name, metric] = float(value)

    def figure(name, metric):
        return figures.get((name, metric))

    names = list(dict.fromkeys(name for name, metric in figures if metric in {key for key, _, _ in COLUMNS}))
    width = max(map(len, names + ["document"])) + 2
    print("document".ljust(width) + "".join(f"{title:>11}" for _, title, _ in COLUMNS))
    print(" " * width + "".join(f"{unit:>11}" for _, _, unit in COLUMNS))
    for name in names:
        cells = (figure(name, key) for key, _, _ in COLUMNS)
        print(name.ljust(width) + "".join(f"{'' if cell is None else f'{cell:.2f}':>11}" for cell in cells))
    for (name, metric), value in figures.items():
        if metric in ("startup", "stripped-size"):
            print(f"{name} {metric}: {value:.2f} {'ms' if metric == 'startup' else 'MB'}")

    print()
    print(f"{'target':<58}{'figure':>10}{'limit':>10}  result")
    for what, value, limit in targets(figures):
        if value is None or limit is None:
            print(f"{what:<58}{'':>10}{'':>10}  not measured")
        else:
            print(f"{what:<58}{value:>10.2f}{limit:>10.2f}  {'met' if value <= limit else 'MISSED'}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
