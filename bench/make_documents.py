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
import zlib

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
             '#slow{height:1px;assigned!:self.start-timer(1000);'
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
    return page(css, '<p id="target">click</p><div id="ticking"></div><div id="slow"></div><b></b>' + groups)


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
    return page(css, '<p id="target">click</p><div id="ticking"></div><div id="slow"></div>' + body)


def sliding(rng, count):
    """Elements with a slide transition, which one timer expands and collapses every 200 ms."""
    css = (BUSY_PAGE + "\ndiv.s{transition:slide} div.s i{display:block;height:20px} div.s:collapsed i{display:none}"
           "\nb{assigned!:self.start-timer(200);timer!:self.open = self.open ? null # 1,"
           " self.open ? ($(div.s):expanded = true) # ($(div.s):collapsed = true);}")
    body = "".join('<div class="s"><i></i><i></i></div>' for _ in range(count))
    return page(css, '<p id="target">click</p><div id="ticking"></div><div id="slow"></div><b></b>' + body)


def restyled(rng, count):
    """Groups of a thousand elements each, whose rule reads a state of their group, which the page's timer toggles on
    every group at each tick, so that each tick restyles them all, beside an element that counts its timer's ticks
    and one that counts clicks. `busy-served-restyled` is the same page under a server's address, whose own code
    then makes each restyle."""
    css = (BUSY_PAGE + "\ndiv.g{display:block} i{display:block;height:1px} div.g:checked i{background-color:#c01010}"
           "\nb{assigned!:self.start-timer(20);timer!:self:checked = !self:checked,"
           " self:checked ? ($(div.g):checked = true) # ($(div.g):checked = false);}")
    groups = "".join('<div class="g">' + "<i></i>" * 1000 + "</div>" for _ in range(count // 1000))
    return page(css, '<p id="target">click</p><div id="ticking"></div><div id="slow"></div><b></b>' + groups)


def attribute_writes(rng, count):
    """Groups of a thousand elements, whose class the page's timer sets and takes away on every one of them at each
    tick, under a rule that reads it, beside an element that counts its timer's ticks and one that counts clicks: the
    cost of attribute writes of a page whose rules are all its own."""
    css = (BUSY_PAGE + "\ndiv.g{display:block} i{display:block;height:1px} i.on{background-color:#c01010}"
           "\nb{assigned!:self.start-timer(20);timer!:self:checked = !self:checked,"
           " self:checked ? ($(i).class = \"on\") # ($(i).class = \"\");}")
    groups = "".join('<div class="g">' + "<i></i>" * 1000 + "</div>" for _ in range(count // 1000))
    return page(css, '<p id="target">click</p><div id="ticking"></div><div id="slow"></div><b></b>' + groups)


def storing_frame(rng, children):
    """A frame whose timer stores a text of a million characters into its next element at each tick."""
    script = ('s = "x", d = @(g, n) n ? (s = s + s, g(g, n - 1)) # 0, d(d, 20), '
              'self.n = self.n ? int(self.n) + 1 # 1, c = self.child(int(self.n)), c ? (c.s = s + self.n)')
    return page(f"div{{assigned!:self.start-timer(10);timer!:{script};}}",
                "<div>" + "<p></p>" * children + "</div>")


def storing_frames(rng, count):
    """Frames that each store on a timer, beside an element that counts its timer's ticks and one that counts
    clicks."""
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div><div id="slow"></div>'
                + '<frame src="storing-frame.htm"></frame>' * count)


def animation_starts(rng, count):
    """Elements whose scripts each start an animation as they get their style, whose first step ends it."""
    return page("i{display:block;height:1px;assigned!:self.start-animation();animation-step!:0;}",
                "<i></i>" * count)


def animation_starts_frame(rng, count):
    """A frame of `animation_starts`, beside an element that counts its timer's ticks and one that counts clicks."""
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div><div id="slow"></div>'
                f'<frame src="animation-starts-{count // 1000}k.htm"></frame>')


def timer_starts(rng, count):
    """Elements whose scripts each start a timer as they get their style, which ticks on without doing anything."""
    return page("i{display:block;height:1px;assigned!:self.start-timer(100);timer!:0;}", "<i></i>" * count)


def timer_starts_frame(rng, count):
    """A frame of `timer_starts`, beside an element that counts its timer's ticks and one that counts clicks."""
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div><div id="slow"></div>'
                f'<frame src="timer-starts-{count // 1000}k.htm"></frame>')


def quiet(rng, count):
    """The page of the busy documents alone: the rate of its timer and its clicks when nothing else runs."""
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div><div id="slow"></div>')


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
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div><div id="slow"></div>'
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
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div><div id="slow"></div>'
                f'<frame src="timer-spread-{count // 1000}k.htm"></frame>')


def in_turns(groups, action, interval=50, starter="p"):
    """The rule of ten starters with timers of `interval` ms, each of which acts on one of its tenth of the groups
    after another at each tick: `action` is a script whose `g` is that group and whose `r` counts the starter's
    ticks."""
    return (f"{starter}{{assigned!:self.start-timer({interval});timer!:"
            "n = self.n ? int(self.n) # int(self.k), self.n = (n + 10) % " + str(groups) + ", "
            "r = self.r ? int(self.r) # 0, self.r = r + 1, g = self.parent().child(n + 11), " + action + ";}")


def turns_page(css, groups, group, starter, whole):
    """Ten starters beside `groups` copies of `group`, as a whole page or as the markup of an include."""
    body = ("<div>" + "".join(f'<{starter} k="{k}"></{starter}>' for k in range(10)) + group * groups + "</div>")
    return page(css, body) if whole else f"<style>{css}</style>{body}"


def grouped(count, size, rules, action, starter, whole, item="<i></i>", interval=50):
    """`count` elements in groups of `size` copies of `item` under `rules`, beside the ten starters of `in_turns`
    with `action`."""
    groups = count // size
    css = rules + "\n" + in_turns(groups, action(groups), interval=interval, starter=starter)
    return turns_page(css, groups, '<div class="g">' + item * size + "</div>", starter, whole)


ANIMATED_RULES = "div.g{display:block} i{display:block;height:1px;assigned!:self.start-animation();animation-step!:1;}"
HIDE_OR_SHOW = lambda groups: 'g.d = g.d ? null # 1, g.d ? (g::display = "none") # (g::display = "block")'


def hover_blends(rng, count, starter="p", whole=True):
    """Groups of a thousand elements with a blend transition on hover, whose hover one timer of ten sets or clears
    on a group after another every 50 ms: a thousand transitions restarted at each tick."""
    return grouped(count, 1_000, "div.g{display:block} i{display:block;height:1px;transition:blend}"
                   " i:hover{background-color:#c01010}",
                   lambda groups: "g.h = g.h ? null # 1, g.h ? (g.$(i):hover = true) # (g.$(i):hover = false)",
                   starter, whole)


def slides(rng, count, starter="p", whole=True):
    """Groups of a hundred elements with a slide transition of two children each, which one timer of ten expands or
    collapses a group after another every 50 ms."""
    return grouped(count, 100, "div.g{display:block} div.s{transition:slide} div.s i{display:block;height:4px}"
                   " div.s:collapsed i{display:none}",
                   lambda groups: "g.o = g.o ? null # 1,"
                   " g.o ? (g.$(div.s):expanded = true) # (g.$(div.s):collapsed = true)",
                   starter, whole, item='<div class="s"><i></i><i></i></div>')


def display_toggles(rng, count, starter="p", whole=True):
    """Groups of a thousand elements whose animations start as they get their style and step as often as they may,
    which one timer of ten hides or shows a group after another every 50 ms by its `display`."""
    return grouped(count, 1_000, ANIMATED_RULES, HIDE_OR_SHOW, starter, whole)


def value_replaces(rng, count, starter="p", whole=True):
    """Groups of a thousand elements whose animations step as often as they may, whose content one timer of ten
    replaces by a text, a group after another every 50 ms, so that their animated elements leave the page."""
    return grouped(count, 1_000, ANIMATED_RULES, lambda groups: 'g:value = "gone " + r', starter, whole)


def zero_timers(rng, count, starter="p", whole=True):
    """Groups of five hundred elements whose timers of no delay start their own timer again at each tick, which one
    timer of ten sets going a group after another every 50 ms until all run."""
    return grouped(count, 500, "div.g{display:block} i{display:block;height:1px;timer!:self.start-timer(0);}",
                   lambda groups: f"r < {groups // 10} ? g.$(i).start-timer(0)", starter, whole)


def timer_churn(rng, count, starter="p", whole=True):
    """Groups of five hundred elements, whose timers one timer of ten starts and kills, a group after another
    every 20 ms."""
    return grouped(count, 500, "div.g{display:block} i{display:block;height:1px;timer!:0;}",
                   lambda groups: "g.$(i).start-timer(10), g.$(i).stop-timer()", starter, whole, interval=20)


def assigned_chains(rng, count, starter="p", whole=True):
    """Groups of a thousand elements, along each of which a change of class runs without end: each element, as it
    gets the style of its new class, changes the class of the next, and the last that of the first, so that each
    posted script posts the next one. The ten starters set one chain each going."""
    step = 'n = self.next(), n = n ? n # self.parent().child(0), n.class = n.class == "a" ? "b" # "a", '
    return grouped(count, 1_000, "div.g{display:block} i{display:block;height:1px}"
                   f"\ni.a{{assigned!:{step}1;}} i.b{{assigned!:{step}2;}}",
                   lambda groups: 'r < 1 ? (g.child(0).class = "a")', starter, whole)


def restyles(rng, count, starter="p", whole=True):
    """Groups of a thousand elements whose rule reads a state of their group, which one timer of ten toggles on a
    group after another every 20 ms, and whose height it changes, so that each tick restyles and lays out the
    document that holds them."""
    return grouped(count, 1_000, "div.g{display:block} i{display:block;height:1px} div.g:checked i{height:2px}",
                   lambda groups: "g:checked = !g:checked", starter, whole, interval=20)


def crossed_chains(rng, count, starter="p", whole=True):
    """Pairs of elements, each of which, as it gets the style of its new class, changes the class of the other one,
    whose script the update after it then posts: posted scripts that post others from one drain of the queue to the
    next, without end. The ten starters set a hundred pairs going at each of their first ticks."""
    return grouped(count // 2, 100, "div.g{display:block} i, b{display:block;height:1px}"
                   '\ni.a{assigned!:self.next().class = "a";} i.b{assigned!:self.next().class = "b";}'
                   ' b.a{assigned!:self.previous().class = "b";} b.b{assigned!:self.previous().class = "a";}',
                   lambda groups: f'r < {max(groups // 10, 1)} ? (g.$(i).class = "a")', starter, whole,
                   item="<div><i></i><b></b></div>")


def class_trades(rng, count, starter="p", whole=True):
    """Groups of a thousand elements whose two rules each give an element the other's class as it gets their style,
    with another height: each posted script posts the next, until the drain cuts them off. One timer of ten sets a
    group after another going every 50 ms."""
    return grouped(count, 1_000, 'div.g{display:block} i{display:block;height:1px} i.a{assigned!:self.class = "b";}'
                   ' i.b{height:2px;assigned!:self.class = "a", 2;}', lambda groups: 'g.$(i).class = "a"',
                   starter, whole)


def blinking_gif():
    """An image of one pixel whose two frames of 20 ms each alternate without end."""
    frame = lambda index: (b"\x21\xf9\x04\x04\x02\x00\x00\x00" b"\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                           b"\x02\x02" + (b"\x44" if index == 0 else b"\x4c") + b"\x01\x00")
    return (b"GIF89a\x01\x00\x01\x00\x80\x00\x00" b"\xc0\x10\x10\xff\xff\xff"
            b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00" + frame(0) + frame(1) + b"\x3b")


def gif(width, height, frames, hundredths):
    """An image of `frames` frames of `width` by `height` pixels and `hundredths` of a second each, whose data codes
    each pixel alone, with a clear code every 120 so that the codes stay a byte long."""
    palette = b"".join(bytes((n * 2, 255 - n * 2, n)) for n in range(128))
    data = bytearray()
    pixels = width * height
    for index in range(frames):
        codes = bytearray()
        for start in range(0, pixels, 120):
            codes.append(128)
            codes += bytes((start // 120 + index) % 128 for _ in range(min(120, pixels - start)))
        codes.append(129)
        blocks = b"".join(bytes((len(codes[at:at + 255]),)) + codes[at:at + 255] for at in range(0, len(codes), 255))
        data += (b"\x21\xf9\x04\x04" + hundredths.to_bytes(2, "little") + b"\x00\x00"
                 b"\x2c\x00\x00\x00\x00" + width.to_bytes(2, "little") + height.to_bytes(2, "little") + b"\x00"
                 b"\x07" + blocks + b"\x00")
    return (b"GIF89a" + width.to_bytes(2, "little") + height.to_bytes(2, "little") + b"\xf6\x00\x00" + palette
            + b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00" + bytes(data) + b"\x3b")


def apng(width, height, frames, numerator, denominator):
    """An animated PNG of `frames` frames of `width` by `height` pixels, each of `numerator`/`denominator` seconds,
    which plays without end."""
    def chunk(kind, data):
        return len(data).to_bytes(4, "big") + kind + data + zlib.crc32(kind + data).to_bytes(4, "big")

    def pixels(index):
        row = bytes((index * 5 % 256, 255 - index * 3 % 256, index % 256, 255)) * width
        return zlib.compress(b"".join(b"\x00" + row for _ in range(height)))

    size = width.to_bytes(4, "big") + height.to_bytes(4, "big")
    made = [b"\x89PNG\r\n\x1a\n", chunk(b"IHDR", size + b"\x08\x06\x00\x00\x00"),
            chunk(b"acTL", frames.to_bytes(4, "big") + b"\x00\x00\x00\x00")]
    sequence = 0
    for index in range(frames):
        control = (sequence.to_bytes(4, "big") + size + bytes(8) + numerator.to_bytes(2, "big")
                   + denominator.to_bytes(2, "big") + b"\x00\x00")
        made.append(chunk(b"fcTL", control))
        sequence += 1
        if index == 0:
            made.append(chunk(b"IDAT", pixels(index)))
        else:
            made.append(chunk(b"fdAT", sequence.to_bytes(4, "big") + pixels(index)))
            sequence += 1
    made.append(chunk(b"IEND", b""))
    return b"".join(made)


def said_huge_gif():
    """An image that says it is 30,000 by 30,000 pixels, whose one frame codes a few pixels and ends."""
    return (b"GIF89a\x30\x75\x30\x75\x80\x00\x00" b"\xc0\x10\x10\xff\xff\xff"
            b"\x2c\x00\x00\x00\x00\x30\x75\x30\x75\x00" b"\x02\x02\x44\x01\x00" b"\x3b")


def still_gif():
    """An image of one pixel of one frame."""
    return (b"GIF89a\x01\x00\x01\x00\x80\x00\x00" b"\xc0\x10\x10\xff\xff\xff"
            b"\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00" b"\x02\x02\x44\x01\x00" b"\x3b")


def animated_images(rng, count, starter="p", whole=True):
    """Groups of a thousand elements that each show an animated image, which one timer of ten hides or shows a group
    after another every 50 ms by its `display`, so that their images stop and start playing."""
    return grouped(count, 1_000, "div.g{display:block}"
                   " i{display:block;height:1px;background-image:url(blinking.gif)}", HIDE_OR_SHOW, starter, whole)


def interval_changes(rng, count, starter="p", whole=True):
    """Groups of five hundred elements whose timers start themselves again at each tick with another interval, from
    1 to 40 ms in turn, which one timer of ten sets going a group after another every 50 ms until all run."""
    return grouped(count, 500, "div.g{display:block} i{display:block;height:1px;"
                   "timer!:self.k = self.k ? int(self.k) % 40 + 1 # 1, self.start-timer(int(self.k));}",
                   lambda groups: f"r < {groups // 10} ? g.$(i).start-timer(1)", starter, whole)


def ended_restarts(rng, count, starter="p", whole=True):
    """Groups of a thousand elements whose animations end at their first step; the end of each starts a timer of
    1 ms, whose tick starts the animation again: one timer of ten sets a group after another going every 50 ms."""
    return grouped(count, 1_000, "div.g{display:block} i{display:block;height:1px;animation-step!:0;"
                   "animation-end!:self.start-timer(1);timer!:self.stop-timer(), self.start-animation();}",
                   lambda groups: f"r < {groups // 10} ? g.$(i).start-animation()", starter, whole)


def popup_loops(rng, count, starter="p", whole=True):
    """Groups of ten anchors and a popup, whose popup one timer of ten shows at each of its anchors in turn, a group
    after another every 20 ms: a popup opened, moved and replaced fifty times a second for each timer."""
    return grouped(count, 10, "div.g{display:block} b{display:block;height:2px}",
                   lambda groups: "g.$(b).show-popup(g.$1(popup), 2)", starter, whole,
                   item="<b></b>", interval=20).replace('</b></div>', '</b><popup><span>menu</span></popup></div>')


def smooth_scrolls(rng, count, starter="p", whole=True):
    """Groups of a thousand elements one pixel tall, whose first or last element one timer of ten scrolls into view,
    smoothly, a group after another every 20 ms: a smooth scroll started at every tick, each before the last ends."""
    return grouped(count, 1_000, "div.g{display:block} i{display:block;height:1px}",
                   lambda groups: "r % 2 ? g.child(1000).scroll-to-view() # g.child(1).scroll-to-view()",
                   starter, whole, interval=20)


def editor_edits(rng, count, starter="p", whole=True):
    """Editors of a paragraph each, into one of which one timer of ten inserts a word every 20 ms, an editor after
    another: the editors' text and what their undo keeps grow all through the run. An editor inserts at its caret,
    which its first load gives it (the focus, which would, is not the served page's to take)."""
    return grouped(count, 1, "div.g{display:block} richtext{display:block;height:20px}",
                   lambda groups: 'e = g.$1(richtext), g.c ? 0 # (e.loadHTML("<p>text</p>"), g.c = 1),'
                   ' e.insert("word ")', starter, whole,
                   item="<richtext><p>text</p></richtext>", interval=20)


def picture_sources(rng, count, starter="p", whole=True):
    """Pictures whose source one timer of ten changes every 200 ms, a picture after another, to a server's address
    that answers a byte at a time, a fifth of a second apart: each change leaves a request in flight."""
    return grouped(count, 1, "div.g{display:block} img{display:block;width:4px;height:4px}",
                   lambda groups: 'g.$1(img).src = "{served}slow.png?" + self.k + "-" + self.r', starter, whole,
                   item="<img>", interval=200)


def picture_loads(rng, count, starter="p", whole=True):
    """`count` pictures of a fast server, each of its own address, named in the markup: all asked for as the
    document loads, and all answered within moments of each other."""
    css = "div.g{display:block} img{display:inline-block;width:2px;height:2px}"
    body = '<div class="g">' + "".join(f'<img src="{{served}}still.gif?{n}">' for n in range(count)) + "</div>"
    return page(css, body) if whole else f"<style>{css}</style>{body}"


def picture_reloads(rng, count, starter="p", whole=True):
    """`count` pictures, each with a timer of a second whose tick gives it another address of a fast server: as many
    requests a second, answered as fast as they are asked."""
    css = ("div.g{display:block} img{display:inline-block;width:2px;height:2px;assigned!:self.start-timer(1000);"
           'timer!:self.r = self.r ? int(self.r) + 1 # 1, self.src = "{served}still.gif?" + self.n + "-" + self.r;}')
    body = '<div class="g">' + "".join(f'<img n="{n}">' for n in range(count)) + "</div>"
    return page(css, body) if whole else f"<style>{css}</style>{body}"


def picture_changes(rng, count, starter="p", whole=True):
    """`count` pictures, each with a timer of 200 ms whose tick gives it another address of a server that answers a
    byte at a time, a fifth of a second apart: each change leaves the last source, which no picture shows any more."""
    css = ("div.g{display:block} img{display:inline-block;width:2px;height:2px;assigned!:self.start-timer(200);"
           'timer!:self.r = self.r ? int(self.r) + 1 # 1, self.src = "{served}slow.png?" + self.n + "-" + self.r;}')
    body = '<div class="g">' + "".join(f'<img n="{n}">' for n in range(count)) + "</div>"
    return page(css, body) if whole else f"<style>{css}</style>{body}"


def wide_relayouts(rng, count, starter="p", whole=True):
    """One element at the root of `count` blocks of a few words, whose width the ten timers change every 20 ms
    between two, so that each tick lays them all out again."""
    return grouped(count, count, "div.g{display:block;width:300px} div.g[w]{width:200px} div.g u{display:block}",
                   lambda groups: "g.w = g.w ? null # 1", starter, whole, item="<u>a few words wrap</u>",
                   interval=20)


def relayout_timers(rng, count, starter="p", whole=True):
    """`count` elements, each with a timer of 20 ms started as it gets its style, whose tick changes the width of
    their parent between two, so that each tick lays them all out again: cheap scripts whose layout is not."""
    css = ("div.r{display:block;width:300px} div.r[w]{width:200px} div.r i{display:block;height:1px;"
           "assigned!:self.start-timer(20);timer!:g = self.parent(), g.w = g.w ? null # 1;}")
    body = '<div class="r">' + "<i></i>" * count + "</div>"
    return page(css, body) if whole else f"<style>{css}</style>{body}"


def many_rules(rng, count, starter="p", whole=True):
    """A thousand elements in groups of a hundred under a sheet of `count` rules, each for the elements of a group
    whose state is set that have an attribute of their own value: rules that no element matches, but that each
    element's style must try. One timer of ten toggles the state of a group after another every 20 ms."""
    rules = "".join(f'div.g:checked i[n="{n}"]{{height:2px}}\n' for n in range(count))
    return grouped(1_000, 100, "div.g{display:block} i{display:block;height:1px}\n" + rules,
                   lambda groups: "g:checked = !g:checked", starter, whole, interval=20)


def nested_frames(rng, count, starter="p", whole=True):
    """A frame that shows, from the same server, a frame of `restyles`: a served frame inside a served frame."""
    body = f'<frame src="{{served}}restyles-{count // 1000}k.htm" style="display:block;height:100px"></frame>'
    return page("", body) if whole else body


def many_frames(rng, count, starter="p", whole=True):
    """Ten frames from the same server, each with a tenth of `timer_spread` and a tenth of `restyles`: each within
    what a frame may start, their sum not."""
    body = "".join(f'<frame src="{{served}}{made}-{count // 10_000}k.htm" style="display:block;height:10px"></frame>'
                   for made in ("timer-spread", "restyles") for _ in range(5))
    return page("", body) if whole else body


OUTSIDE_PATTERNS = ((hover_blends, 20_000), (slides, 2_000), (display_toggles, 60_000), (value_replaces, 60_000),
                    (zero_timers, 5_000), (timer_churn, 50_000), (assigned_chains, 20_000), (crossed_chains, 2_000),
                    (class_trades, 20_000), (restyles, 20_000), (animated_images, 20_000))

# Further ways of a served frame or include, measured beside the patterns above.
FURTHER_PATTERNS = ((interval_changes, 5_000), (ended_restarts, 20_000), (popup_loops, 2_000),
                    (smooth_scrolls, 20_000), (editor_edits, 1_000), (picture_sources, 1_000),
                    (wide_relayouts, 50_000), (relayout_timers, 5_000), (nested_frames, 20_000),
                    (many_frames, 50_000), (picture_loads, 5_000), (picture_reloads, 5_000),
                    (many_rules, 100_000), (picture_changes, 1_000))


def editor_loads(rng, count, starter="p", whole=True):
    """Ten editors, into one of which one timer of ten loads markup of `count` paragraphs every 20 ms, an editor after
    another: the whole content of each replaced again and again."""
    doublings = max(count.bit_length() - 1, 0)
    return grouped(10, 1, "div.g{display:block} richtext{display:block;height:20px;overflow:hidden}",
                   lambda groups: f's = "<p>word</p>", d = @(f, n) n ? (s = s + s, f(f, n - 1)) # 0,'
                   f' d(d, {doublings}), g.$1(richtext).loadHTML(s)', starter, whole,
                   item="<richtext><p>text</p></richtext>", interval=20)


def editor_pastes(rng, count, starter="p", whole=True):
    """Ten text editors, to the end of one of which one timer of ten adds a text of `count` characters every 20 ms,
    an editor after another: a text that grows by millions of characters, and an undo that keeps each insertion."""
    doublings = max(count.bit_length() - 4, 0)
    return grouped(10, 1, "div.g{display:block} textarea{display:block;height:20px;overflow:hidden}",
                   lambda groups: f's = "a few words ", d = @(f, n) n ? (s = s + s, f(f, n - 1)) # 0,'
                   f' d(d, {doublings}), g.$1(textarea).appendText(s)', starter, whole,
                   item="<textarea>text</textarea>", interval=20)


def editor_inserts(rng, count, starter="p", whole=True):
    """Ten editors, into one of which one timer of ten inserts markup of `count` paragraphs every 20 ms, an editor
    after another, at the caret that its first load gives it: a paste that the undo keeps, again and again."""
    doublings = max(count.bit_length() - 1, 0)
    return grouped(10, 1, "div.g{display:block} richtext{display:block;height:20px;overflow:hidden}",
                   lambda groups: f's = "<p>a few words</p>", d = @(f, n) n ? (s = s + s, f(f, n - 1)) # 0,'
                   f' d(d, {doublings}), e = g.$1(richtext),'
                   ' g.c ? 0 # (e.loadHTML("<p>text</p>"), g.c = 1), e.insert(s)', starter, whole,
                   item="<richtext><p>text</p></richtext>", interval=20)


def played_pictures(rng, count, starter="p", whole=True):
    """`count` elements that show a picture of a server of 3,000 frames of 20 by 20 pixels, 10 ms each, which one
    timer of ten hides or shows a group after another every 50 ms: a long animation decoded and played."""
    return grouped(count, 100, "div.g{display:block} i{display:block;width:100px;height:1px;"
                   "background-image:url({served}long.gif)}", HIDE_OR_SHOW, starter, whole)


def quick_pictures(rng, count, starter="p", whole=True):
    """As `played_pictures`, with a picture of 3,000 frames of no delay, which last a millisecond each."""
    return played_pictures(rng, count, starter, whole).replace("long.gif", "quick.png")


def huge_pictures(rng, count, starter="p", whole=True):
    """Pictures of a server that say they are 30,000 by 30,000 pixels, whose source one timer of ten changes every
    50 ms, a picture after another: what decoding them would cost, and hold."""
    return grouped(count, 1, "div.g{display:block} img{display:block;width:4px;height:4px}",
                   lambda groups: 'g.$1(img).src = "{served}huge.gif?" + self.k + "-" + self.r', starter, whole,
                   item="<img>")


def frame_fans(rng, count, starter="p", whole=True):
    """Fifty served frames of `restyles-5k`: a frame that holds many frames, each within what a frame may start."""
    body = "".join('<frame src="{served}restyles-5k.htm" style="display:block;height:2px"></frame>'
                   for _ in range(count // 5_000))
    return page("", body) if whole else body


def huge_texts(rng, count, starter="p", whole=True):
    """Ten blocks, whose text one timer of ten replaces by a text of `count` characters in words every 20 ms, a block
    after another: text of millions of characters in one element, laid out again at each tick."""
    doublings = max(count.bit_length() - 3, 0)
    return grouped(10, 1, "div.g{display:block;width:300px} u{display:block}",
                   lambda groups: f's = "word ", d = @(f, n) n ? (s = s + s, f(f, n - 1)) # 0, d(d, {doublings}),'
                   ' g.$1(u):value = s + r', starter, whole, item="<u>text</u>", interval=20)


def huge_text_triples(rng, count, starter="p", whole=True):
    """As `huge_texts`, with three blocks in each group, all three of which a tick gives such a text."""
    return huge_texts(rng, count, starter, whole).replace("<u>text</u>", "<u>text</u>" * 3).replace(
        "g.$1(u):value", "g.$(u):value")


def size_loops(rng, count, starter="p", whole=True):
    """`count` blocks whose change of size changes their width again: a layout that never settles. The ten timers
    set one group after another going."""
    return grouped(count, 1_000, "div.g{display:block} i{display:block;height:1px;width:100px}"
                   " i[w]{width:50px} i[go]{size-changed!:self.w = self.w ? null # 1;}",
                   lambda groups: f"r < {max(groups // 10, 1)} ? (g.$(i).go = 1)", starter, whole)


def blend_cancels(rng, count, starter="p", whole=True):
    """Groups of a thousand elements with a blend transition on hover, which one timer of ten starts and takes back in
    the same tick on a group after another every 20 ms: a thousand transitions started and cancelled at each tick."""
    return grouped(count, 1_000, "div.g{display:block} i{display:block;height:1px;transition:blend}"
                   " i:hover{background-color:#c01010}",
                   lambda groups: "g.$(i):hover = true, g.$(i):hover = false, g.$(i):hover = true", starter, whole,
                   interval=20)


def deep_trees(rng, count, starter="p", whole=True):
    """A tree `count` levels deep, whose state at the top one timer of ten toggles every 20 ms, under rules whose
    selectors reach from each element up to the top through long chains of ancestors."""
    rules = ("div.g{display:block} div.g div{display:block;padding-left:1px}"
             " div.g:checked div div div div div div div div b{height:2px} b{display:block;height:1px}"
             " div.g:checked div:not(.x) div:not(.y) div div div div div div div div div div i{height:2px}")
    item = "<div>" * count + "<b></b><i></i>" + "</div>" * count
    return grouped(10, 1, rules, lambda groups: "g:checked = !g:checked", starter, whole, item=item, interval=20)


def font_changes(rng, count, starter="p", whole=True):
    """Groups of a thousand words, whose size and face one timer of ten changes at each tick to one of a hundred, a
    group after another every 20 ms: a font made again and again."""
    faces = ("Arial", "Times New Roman", "Courier New", "Verdana", "Tahoma")
    rules = "".join(f'div.g[f="{n}"] i{{font-size:{6 + n % 40}px;font-family:"{faces[n % 5]}"}}\n'
                    for n in range(100))
    return grouped(count, 1_000, "div.g{display:block} i{display:inline}\n" + rules,
                   lambda groups: "g.f = (int(g.f) + 7) % 100", starter, whole, item="<i>word </i>", interval=20)


def many_sheets(rng, count, starter="p", whole=True):
    """A page that links `count` style sheets of a server, each of a few rules, beside ten timers that restyle its
    groups every 20 ms."""
    links = "".join(f'<link rel="stylesheet" href="{{served}}sheet.css?{n}">' for n in range(count))
    made = restyles(rng, 5_000, starter=starter, whole=whole)
    return made.replace("<head>", "<head>" + links) if whole else links + made


# Further ways yet of a served frame or include: rewrites, pastes, long texts, layouts that never settle, cancelled
# transitions, deep trees, fonts and many sheets.
PROBED_PATTERNS = ((editor_loads, 8_000), (editor_pastes, 100_000), (editor_inserts, 1_000),
                   (played_pictures, 1_000), (quick_pictures, 1_000), (quick_pictures, 5_000), (huge_pictures, 1_000),
                   (frame_fans, 250_000), (huge_texts, 2_000_000), (huge_texts, 8_000_000),
                   (huge_text_triples, 2_000_000), (size_loops, 10_000), (blend_cancels, 60_000),
                   (deep_trees, 10_000), (font_changes, 20_000), (many_sheets, 1_000))


def served(rng, count, made, kind):
    """The busy page with a frame or an include that a server on the loopback interface sends: `made` with
    `count`, whose name the bench host serves for the placeholder."""
    name = f"{made.__name__.replace('_', '-')}-{count // 1000}k"
    if kind == "include":
        name = "include-" + name
    return page(BUSY_PAGE, '<p id="target">click</p><div id="ticking"></div><div id="slow"></div>'
                f'<{kind} src="{{served}}{name}.htm"></{kind}>')


def served_beside_picture(rng, count, made, kind):
    """`served`, with a picture of the page itself that the page's code asks the same server for 3 s after the load:
    whether the served frame or include leaves the page a worker, as `busy-animating` tells once the picture plays."""
    late = ('#late{display:block;width:4px;height:4px;assigned!:self.start-timer(3000);'
            'timer!:self.src = "{served}blinking.gif?late", cancel;}')
    return (served(rng, count, made, kind).replace("frame{display:block;height:100px}",
                                                   "frame{display:block;height:100px}\n" + late)
            .replace('<div id="slow"></div>', '<div id="slow"></div><img id="late">'))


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
             ("busy-attribute-writes", attribute_writes, 2_000),
             ("include-timer-spread-50k", lambda rng, count: timer_spread(rng, count, whole=False), 50_000),
             ("include-animation-restarts-60k",
              lambda rng, count: animation_restarts(rng, count, starter="dt", whole=False), 60_000)]
    for made, count in OUTSIDE_PATTERNS + FURTHER_PATTERNS + PROBED_PATTERNS:
        name = f"{made.__name__.replace('_', '-')}-{count // 1000}k"
        jobs += [(name, made, count),
                 (f"include-{name}", lambda rng, count, made=made: made(rng, count, starter="dt", whole=False), count)]
    tried = (((timer_spread, 50_000), (animation_restarts, 60_000))
             + OUTSIDE_PATTERNS + FURTHER_PATTERNS + PROBED_PATTERNS)
    for made, count in tried:
        for kind in ("frame", "include"):
            jobs.append((f"busy-served-{kind}-{made.__name__.replace('_', '-')}-{count // 1000}k",
                         lambda rng, count, made=made, kind=kind: served(rng, count, made, kind), count))
    jobs += [(f"busy-served-{kind}-picture-sources-1k-beside-a-picture",
              lambda rng, count, kind=kind: served_beside_picture(rng, count, picture_sources, kind), 1_000)
             for kind in ("frame", "include")]
    # What the frames of `nested_frames` and `many_frames` show.
    jobs += [("restyles-5k", restyles, 5_000), ("timer-spread-5k", timer_spread, 5_000)]
    for count in (50_000, 100_000):
        jobs += [(f"animation-starts-{count // 1000}k", animation_starts, count),
                 (f"busy-animation-starts-{count // 1000}k", animation_starts_frame, count),
                 (f"timer-starts-{count // 1000}k", timer_starts, count),
                 (f"busy-timer-starts-{count // 1000}k", timer_starts_frame, count)]
    for name, make, size in jobs:
        (folder / f"{name}.htm").write_text(make(random.Random(1), size), encoding="ascii")
    (folder / "blinking.gif").write_bytes(blinking_gif())
    (folder / "still.gif").write_bytes(still_gif())
    (folder / "long.gif").write_bytes(gif(20, 20, 3_000, 1))
    (folder / "huge.gif").write_bytes(said_huge_gif())
    (folder / "quick.png").write_bytes(apng(20, 20, 3_000, 0, 0))
    (folder / "sheet.css").write_text("".join(f"div.g u.n{n}{{height:{n % 3}px}}\n" for n in range(20)),
                                      encoding="ascii")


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
