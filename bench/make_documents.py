#!/usr/bin/env python3
"""Writes the benchmark documents: make_documents.py FOLDER.

The output is the same on every run. Each growing document comes in two sizes,
NAME-1x.htm and NAME-10x.htm, so that the growth of cost can be read as a ratio;
the article comes in a third, article-20x.htm, which shows whether it keeps growing
in step.
Only HTML 4 and CSS 2.1 are used, so any engine can be timed on the same bytes.
The subfolder "own" holds what only this engine is timed on: one paragraph for the
editor, nested horizontal flows and grids, which are its own layouts, and style
scripts that go to the bounds of their work: one run, the runs of one load, and
the memory of one run.
"""
import pathlib
import random
import sys

WORDS = ("the of window layout scan update setting file network account history report status item "
         "schedule protection automatic backup complete warning detail option general advanced").split()


def words(rng, count):
    return " ".join(rng.choice(WORDS) for _ in range(count))


def page(css, body):
    return ("<html><head><style>\nbody{font-family:Arial;font-size:13px;margin:8px}\n"
            f"{css}\n</style></head><body>\n{body}\n</body></html>\n")


def dialog(rng, groups):
    """A settings page: the size of a typical application window."""
    css = (".group{border:1px solid #99a;margin:6px 0;padding:6px;background-color:#f4f6fa}\n"
           ".group h3{margin:0 0 4px 0;font-size:14px;color:#224}\n"
           ".name{width:200px;font-weight:bold} .state{color:#070;text-align:right} .hint{color:#666}")
    row = '<tr><td class="name">{}</td><td class="hint">{} <a href="#">more</a></td><td class="state">{}</td></tr>'
    return page(css, "\n".join(
        f'<div class="group"><h3>{words(rng, 3)}</h3><table width="100%">'
        + "".join(row.format(words(rng, 2), words(rng, 8), words(rng, 1)) for _ in range(5))
        + "</table></div>" for _ in range(groups)))


def article(rng, paragraphs):
    """Running text with inline markup."""
    return page("p{margin:6px 0}", "\n".join(
        f'<p>{words(rng, 30)} <b>{words(rng, 3)}</b> {words(rng, 20)} <i>{words(rng, 4)}</i> '
        f'<a href="#">{words(rng, 2)}</a> {words(rng, 20)}</p>' for _ in range(paragraphs)))


def table(rng, rows):
    """An automatically sized table of eight columns."""
    body = "\n".join("<tr>" + "".join(f"<td>{words(rng, rng.randint(1, 3))}</td>" for _ in range(8)) + "</tr>"
                     for _ in range(rows))
    return page("td{border:1px solid #ccc;padding:2px}", f'<table width="100%">\n{body}\n</table>')


def styled(rng, items):
    """A list under a sheet of 1,000 class, child and descendant rules."""
    css = "\n".join(f".c{i}{{color:#{rng.randrange(0x1000):03x};padding-left:{i % 9}px}}\n"
                    f".list .c{i} span{{font-weight:bold}}\n"
                    f"div.c{i} > em{{color:#{rng.randrange(0x1000):03x}}}\n"
                    f"#n{i}{{background-color:#eef}}" for i in range(250))
    body = "\n".join(f'<div id="n{i}" class="c{rng.randrange(250)}"><span>{words(rng, 2)}</span> '
                     f"<em>{words(rng, 3)}</em></div>" for i in range(items))
    return page(css, f'<div class="list">\n{body}\n</div>')


def nested(rng, depth):
    """Tables inside tables: exponential for an engine that re-measures at every level."""
    body = words(rng, 5)
    for _ in range(depth):
        body = f"<table><tr><td>{words(rng, 2)}</td><td>{body}</td></tr></table>"
    return page("td{padding:1px}", body)


def nested_flows(flow, cells):
    """Boxes of a flow inside boxes of the same flow, as deep as the nested tables."""
    def make(rng, depth):
        body = words(rng, 5)
        for _ in range(depth):
            body = f'<div class="nest"><div{cells[0]}>{words(rng, 2)}</div><div{cells[1]}>{body}</div></div>'
        return page(f".nest{{flow:{flow};padding:1px}}", body)
    return make


def endless_scripts(rng, count):
    """Elements whose scripts would each run for hours: each goes as far as the engine lets it."""
    script = "f = @(g, n) n ? (g(g, n - 1), g(g, n - 1)) # 1, f(f, 99)"
    return page(f"i{{assigned!: {script};}}", "\n".join(f"<i>{words(rng, 1)}</i>" for _ in range(count)))


def held_copies(rng, count):
    """A calc() that keeps a copy of a text of a million characters at each level of a recursion."""
    script = ('s = "x", d = @(g, n) n ? (s = s + s, g(g, n - 1)) # 0, d(d, 20), '
              f'f = @(g, n) n ? (t = s + "y", g(g, n - 1)) # 1, f(f, {count})')
    return page(f"div{{width:calc({script})}}", f"<div>{words(rng, 3)}</div>")


BUSY_PAGE = ('#target{height:20px;active-on!:self.clicks = self.clicks ? int(self.clicks) + 1 # 1;}\n'
             '#ticking{height:1px;assigned!:self.start-timer(20);'
             'timer!:self.ticks = self.ticks ? int(self.ticks) + 1 # 1;}\n'
             'frame{display:block;height:100px}')


def animated(rng, count):
    """Elements whose animation steps toggle a state that a rule reads and ask for the next step at once, beside an
    element that counts its timer's ticks and one that counts clicks. Each tick of the first timer starts the
    animations of another thousand."""
    css = (BUSY_PAGE + "\nb{assigned!:self.start-timer(30);"
           "timer!:g = $1(div.group:not([go])), g ? (g.go = 1, g.$(i).go = 1);}"
           "\ni{display:block;height:1px} i[go]{assigned!:self.start-animation();"
           "animation-step!:self:checked = !self:checked, 1;} i:checked{background-color:#c01010}")
    groups = "".join('<div class="group">' + "<i></i>" * 1000 + "</div>" for _ in range(count // 1000))
    return page(css, '<p id="target">click</p><div id="ticking"></div><b></b>' + groups)


def animated_layout(rng, count):
    """As `animated`, but the state that the steps toggle changes the elements' height, so that each tick lays the
    page out again."""
    return animated(rng, count).replace("i:checked{background-color:#c01010}", "i:checked{height:2px}")


def animated_groups(rng, groups):
    """Groups of ten thousand elements each, whose animation steps toggle a state of the group that the rule of every
    element in it reads, so that each step restyles ten thousand elements."""
    css = (BUSY_PAGE + "\ndiv.g{display:block} i{display:block;height:1px} div.g:checked i{background-color:#c01010}"
           "\ndiv.g[go]{assigned!:self.start-animation();animation-step!:self:checked = !self:checked, 1;}")
    body = "".join('<div class="g" go>' + "<i></i>" * 10_000 + "</div>" for _ in range(groups))
    return page(css, '<p id="target">click</p><div id="ticking"></div>' + body)


def sliding(rng, count):
    """Elements with a slide transition, which one timer expands and collapses every 200 ms."""
    css = (BUSY_PAGE + "\ndiv.s{transition:slide} div.s i{display:block;height:20px} div.s:collapsed i{display:none}"
           "\nb{assigned!:self.start-timer(200);timer!:self.open = self.open ? null # 1,"
           " self.open ? ($(div.s):expanded = true) # ($(div.s):collapsed = true);}")
    body = "".join('<div class="s"><i></i><i></i></div>' for _ in range(count))
    return page(css, '<p id="target">click</p><div id="ticking"></div><b></b>' + body)


def restyled(rng, count):
    """Groups of a thousand elements each, whose rule reads a state of their group, which the page's timer toggles on
    every group at each tick, so that each tick restyles them all, beside an element that counts its timer's ticks
    and one that counts clicks. `busy-served-restyled` is the same page under a server's address, whose own code
    then makes each restyle."""
    css = (BUSY_PAGE + "\ndiv.g{display:block} i{display:block;height:1px} div.g:checked i{background-color:#c01010}"
           "\nb{assigned!:self.start-timer(20);timer!:self:checked = !self:checked,"
           " self:checked ? ($(div.g):checked = true) # ($(div.g):checked = false);}")
    groups = "".join('<div class="g">' + "<i></i>" * 1000 + "</div>" for _ in range(count // 1000))
    return page(css, '<p id="target">click</p><div id="ticking"></div><b></b>' + groups)


def storing_frame(rng, children):
    """A frame whose timer stores a text of a million characters into its next element at each tick."""
    script = ('s = "x", d = @(g, n) n ? (s = s + s, g(g, n - 1)) # 0, d(d, 20), '
              'self.n = self.n ? int(self.n) + 1 # 1, c = self.child(int(self.n)), c ? (c.s = s + self.n)')
    return page(f"div{{assigned!:self.start-timer(10);timer!:{script};}}",
                "<div>" + "<p></p>" * children + "</div>")


def storing_frames(rng, count):
    """Frames that each store on a timer, beside an element that counts its timer's ticks and one that counts
    clicks."""
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div>'
                + '<frame src="storing-frame.htm"></frame>' * count)


def animation_starts(rng, count):
    """Elements whose scripts each start an animation as they get their style, whose first step ends it."""
    return page("i{display:block;height:1px;assigned!:self.start-animation();animation-step!:0;}",
                "<i></i>" * count)


def animation_starts_frame(rng, count):
    """A frame of `animation_starts`, beside an element that counts its timer's ticks and one that counts clicks."""
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div>'
                f'<frame src="animation-starts-{count // 1000}k.htm"></frame>')


def timer_starts(rng, count):
    """Elements whose scripts each start a timer as they get their style, which ticks on without doing anything."""
    return page("i{display:block;height:1px;assigned!:self.start-timer(100);timer!:0;}", "<i></i>" * count)


def timer_starts_frame(rng, count):
    """A frame of `timer_starts`, beside an element that counts its timer's ticks and one that counts clicks."""
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div>'
                f'<frame src="timer-starts-{count // 1000}k.htm"></frame>')


def quiet(rng, count):
    """The page of the busy documents alone: the rate of its timer and its clicks when nothing else runs."""
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div>')


def animation_restarts(rng, count, starter="p", whole=True):
    """Groups of a thousand elements whose animations step as often as they may, and ten timers of 50 ms, each with
    a tenth of the groups. At each tick a timer starts the animations of its next group until all of its groups run,
    then stops and restarts those of one group after another: ten thousand every 50 ms. Without `whole`, the markup
    of an include, whose timers are on `starter` elements: a text block, as P is, and not an inline element, which
    would sit in an anonymous text block whose children are the starters alone, so that the groups would not be
    children of its parent."""
    groups = count // 1_000
    script = ("n = self.n ? int(self.n) # int(self.k), self.n = (n + 10) % " + str(groups) + ", "
              "r = self.r ? int(self.r) # 0, self.r = r + 1, g = self.parent().child(n + 11), "
              "r < " + str(groups // 10) + " ? g.$(i).start-animation() # "
              "(g.$(i).stop-animation(), g.$(i).start-animation())")
    css = ("div.g{display:block} i{display:block;height:1px;animation-step!:1;}"
           f"\n{starter}{{assigned!:self.start-timer(50);timer!:{script};}}")
    body = ("<div>" + "".join(f'<{starter} k="{k}"></{starter}>' for k in range(10))
            + ('<div class="g">' + "<i></i>" * 1_000 + "</div>") * groups + "</div>")
    return page(css, body) if whole else f"<style>{css}</style>{body}"


def animation_restarts_frame(rng, count):
    """A frame of `animation_restarts`, beside an element that counts its timer's ticks and one that counts clicks."""
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div>'
                f'<frame src="animation-restarts-{count // 1000}k.htm"></frame>')


def timer_spread(rng, count, whole=True):
    """Groups of five hundred elements, whose timers of 100 ms tick on without doing anything: a timer of 20 ms
    starts those of the next group at each tick, so that each start is made in a pass that has room for it. Without
    `whole`, the markup of an include."""
    css = ("div.g{display:block} i{display:block;height:1px;timer!:0;}"
           "\nb{assigned!:self.start-timer(20);timer!:g = $1(div.g:not([go])), g ? (g.go = 1, g.$(i).start-timer(100));}")
    body = "<b></b>" + ('<div class="g">' + "<i></i>" * 500 + "</div>") * (count // 500)
    return page(css, body) if whole else f"<style>{css}</style>{body}"


def timer_spread_frame(rng, count):
    """A frame of `timer_spread`, beside an element that counts its timer's ticks and one that counts clicks."""
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div>'
                f'<frame src="timer-spread-{count // 1000}k.htm"></frame>')


def served(rng, count, made, kind):
    """The busy page with a frame or an include that a server on the loopback interface sends: `made` with
    `count`, whose name the bench host serves for the placeholder."""
    name = f"{made.__name__.replace('_', '-')}-{count // 1000}k"
    if kind == "include":
        name = "include-" + name
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div>'
                f'<{kind} src="{{served}}{name}.htm"></{kind}>')


def own_documents(folder):
    folder.mkdir(parents=True, exist_ok=True)
    jobs = [("paragraph", article, 1)]
    for flow, cells in (("horizontal", ("", "")), ("grid", (' style="left:1#;top:1#"', ' style="left:2#;top:1#"'))):
        jobs += [(f"nested-{flow}-{depth}", nested_flows(flow, cells), depth) for depth in (8, 16)]
    jobs += [("script-run", endless_scripts, 1), ("script-pass", endless_scripts, 12),
             ("script-memory", held_copies, 300), ("busy-animated-10k", animated, 10_000),
             ("busy-animated-100k", animated, 100_000),
             ("busy-animated-layout-10k", animated_layout, 10_000),
             ("busy-animated-layout-100k", animated_layout, 100_000), ("busy-animated-groups", animated_groups, 10),
             ("busy-sliding", sliding, 2_000), ("storing-frame", storing_frame, 200),
             ("busy-storing-frames", storing_frames, 12), ("busy-quiet", quiet, 0),
             ("animation-restarts-60k", animation_restarts, 60_000),
             ("busy-animation-restarts-60k", animation_restarts_frame, 60_000),
             ("timer-spread-50k", timer_spread, 50_000), ("busy-timer-spread-50k", timer_spread_frame, 50_000),
             ("busy-local-restyled", restyled, 20_000), ("busy-served-restyled", restyled, 20_000),
             ("include-timer-spread-50k", lambda rng, count: timer_spread(rng, count, whole=False), 50_000),
             ("include-animation-restarts-60k",
              lambda rng, count: animation_restarts(rng, count, starter="dt", whole=False), 60_000)]
    for made, count in ((timer_spread, 50_000), (animation_restarts, 60_000)):
        for kind in ("frame", "include"):
            jobs.append((f"busy-served-{kind}-{made.__name__.replace('_', '-')}-{count // 1000}k",
                         lambda rng, count, made=made, kind=kind: served(rng, count, made, kind), count))
    for count in (50_000, 100_000):
        jobs += [(f"animation-starts-{count // 1000}k", animation_starts, count),
                 (f"busy-animation-starts-{count // 1000}k", animation_starts_frame, count),
                 (f"timer-starts-{count // 1000}k", timer_starts, count),
                 (f"busy-timer-starts-{count // 1000}k", timer_starts_frame, count)]
    for name, make, size in jobs:
        (folder / f"{name}.htm").write_text(make(random.Random(1), size), encoding="ascii")


def main(folder):
    folder.mkdir(parents=True, exist_ok=True)
    jobs = [("dialog", dialog, 8), ("nested-8", nested, 8), ("nested-16", nested, 16)]
    for make, size in ((article, 500), (table, 250), (styled, 1000)):
        jobs += [(f"{make.__name__}-1x", make, size), (f"{make.__name__}-10x", make, size * 10)]
    jobs.append(("article-20x", article, 500 * 20))
    for name, make, size in jobs:
        (folder / f"{name}.htm").write_text(make(random.Random(1), size), encoding="ascii")
    own_documents(folder / "own")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(pathlib.Path(sys.argv[1]))
