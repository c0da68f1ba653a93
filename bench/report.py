#!/usr/bin/env python3
"""Prints the performance budget's table from Google Benchmark JSON files: each figure beside its
target, met or not met. Medians of the repetitions when there are any.

usage: report.py RESULTS_DIR [--markdown FILE]

Exits 1 when a target is missed or could not be measured.
"""
import glob
import json
import os
import sys

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}


def load(directory):
    runs, medians, context = {}, {}, None
    for path in sorted(glob.glob(os.path.join(directory, "*.json"))):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        context = context or data.get("context")
        for b in data.get("benchmarks", []):
            if b.get("error_occurred"):
                b["error"] = b.get("error_message", "error")
            name = b.get("run_name", b["name"])
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    medians[name] = b
            else:
                runs.setdefault(name, b)
    runs.update(medians)
    return runs, context or {}


class Table:
    def __init__(self, runs):
        self.runs = runs
        self.rows = []

    def get(self, name):
        b = self.runs.get(name)
        if b is None:
            for key, value in self.runs.items():
                if key.startswith(name + "/") or key.startswith(name + "_"):
                    b = value
                    break
        if b is None or "error" in b:
            return None
        return b

    def ms(self, name):
        b = self.get(name)
        return None if b is None else b["real_time"] * UNIT_MS[b.get("time_unit", "ns")]

    def counter(self, name, key):
        b = self.get(name)
        return None if b is None or key not in b else float(b[key])

    def row(self, what, measure, value, unit, target, ok, note=""):
        if value is None:
            figure, verdict = "—", "not measured"
        else:
            figure, verdict = f"{value:.3g} {unit}".strip(), ("met" if ok(value) else "NOT MET")
        self.rows.append((what, measure, figure, target, verdict, note))

    def at_most(self, what, measure, value, unit, limit, note=""):
        self.row(what, measure, value, unit, f"≤ {limit:g} {unit}".strip(), lambda v: v <= limit, note)

    def at_least(self, what, measure, value, unit, limit, note=""):
        self.row(what, measure, value, unit, f"≥ {limit:g} {unit}".strip(), lambda v: v >= limit, note)

    def info(self, what, measure, value, unit, note=""):
        figure = "—" if value is None else f"{value:.3g} {unit}".strip()
        self.rows.append((what, measure, figure, "", "", note))


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


def build(runs):
    t = Table(runs)
    # launch
    t.at_most("launch", "process start to the first frame that shows the title, headless (+ quit)",
              t.ms("BM_ProcessLaunch"), "ms", 150, "frame 47, past the half of the title's 1.5 s fade from black")
    t.at_most("launch", "peak RSS of that process", t.counter("BM_ProcessLaunch", "peak_rss_mib"), "MiB", 64)
    t.info("launch", "phase: tables (in process)", t.ms("BM_LaunchTables"), "ms", "the demo's tables are a few KB")
    t.info("launch", "phase: saves, continued game (in process)", t.ms("BM_LaunchSaves"), "ms")
    t.info("launch", "phase: start to the title built, first start (in process)",
           t.counter("BM_LaunchInProcess", "start_ms"), "ms", "view, tables, common save written durably, title")
    t.info("launch", "phase: first frame (in process)", t.counter("BM_LaunchInProcess", "first_frame_ms"), "ms")
    slowest = t.counter("BM_LaunchPreload", "slowest_ms")
    t.info("launch", "moved: layouts preloaded on the title's frames (in process)", t.ms("BM_LaunchPreload"), "ms",
           "one a frame" + ("" if slowest is None else f", at most {slowest:.2g} ms in a frame"))
    t.info("launch", "floor: an empty process here", t.ms("BM_ProcessEmpty"), "ms")
    # resume
    whole = t.ms("BM_ProcessResume")
    restore5 = t.ms("BM_ResumeReplay/5000")
    t.info("resume", "process start to restored story frame, 5,000 events", whole, "ms",
           "the launch, the title's continue and the loading scene included; see docs/performance.md")
    frames = t.counter("BM_ProcessResume", "frames")
    animation = None if whole is None or restore5 is None else whole - restore5
    t.info("resume", "of which the designed animation and the process (whole less the restore's work)", animation, "ms",
           "title entry, taps, the loading scene's spinner and fades: frames of game time, each drawn"
           + ("" if frames is None or animation is None or not frames else
              f"; {frames:.0f} frames in all, {animation / frames:.2g} ms a frame updated and drawn"))
    build5 = t.counter("BM_ResumeReplay/5000", "build_ms")
    t.at_most("resume", "the restore's own work, 5,000 events (in process)", restore5, "ms", 50,
              "from the story scene's start to the restored frame, continuing from a stopped story after the title's"
              " first second" + ("" if build5 is None else f"; {build5:.3g} ms of it building the story scene"))
    per_event = {}
    for count in (5000, 10000, 20000):
        name = f"BM_ResumeReplay/{count}"
        replay, events = t.ms(name), t.counter(name, "events")
        per_event[count] = None if replay is None or not events else replay * 1000.0 / events
        frames, whole = t.counter(name, "frames"), t.counter(name, "whole_slices")
        rate = t.counter(name, "whole_slice_us_per_event")
        note = "" if frames is None else f"{frames:.0f} frames drawn"
        if whole and rate:
            note += f"; {whole:.0f} whole slices of replay at {rate:.2g} µs an event"
        t.at_most("resume", f"restore per event, {count:,} events (in process)", per_event[count], "µs", 10, note)
    r5, r10, r20 = (t.ms(f"BM_ResumeReplay/{count}") for count in (5000, 10000, 20000))
    t.at_most("resume", "restore, 20,000 / 5,000 events", ratio(r20, r5), "×", 4, "linear: 4 is linear")
    # The slope: what an event more costs at 20,000 against at 5,000, fixed costs taken out. Its
    # benchmark runs the three counts in turn and keeps each one's fastest round.
    slope = t.counter("BM_ResumeSlope", "slope") or None
    fastest = [t.counter("BM_ResumeSlope", f"fastest_{count}_ms") for count in (5000, 10000, 20000)]
    rounds, round_median = t.counter("BM_ResumeSlope", "rounds"), t.counter("BM_ResumeSlope", "slope_round_median")
    note = "a slope: 1 is linear"
    if rounds and None not in fastest:
        note += (f"; each count's fastest of {rounds:.0f} rounds run in turn"
                 f" ({fastest[0]:.3g}, {fastest[1]:.3g}, {fastest[2]:.3g} ms)")
    if round_median is not None:
        note += f"; the rounds' own slopes: median {round_median:.2g}"
    t.at_most("resume", "cost of an event more, at 10,000–20,000 / at 5,000–10,000", slope, "×", 1.2, note)
    build20 = t.counter("BM_ResumeReplay/20000", "build_ms")
    t.info("resume", "building the story scene, 20,000 / 5,000 events", ratio(build20, build5), "×",
           "its file read, the scan for the replay's pictures, the layout and the pictures decoded")
    read5, read20 = t.ms("BM_ResumeSceneRead/5000"), t.ms("BM_ResumeSceneRead/20000")
    t.info("resume", "scene of 5,000 events read", read5, "ms")
    t.info("resume", "scene read, 20,000 / 5,000 events", ratio(read20, read5), "×",
           "the 4× bound is the replay's; reading grows a little faster than the count (caches)")
    # skip
    for lines in (500, 5000):
        b = f"BM_SkipPerLine/{lines}"
        total, frames = t.ms(b), t.counter(b, "frames")
        t.at_most("skip", f"per line, {lines:,} lines to the choice (in process)",
                  None if total is None else total / lines, "ms", 0.1,
                  "" if frames is None else f"{frames:.0f} frames drawn")
    p500, p5000 = t.ms("BM_ProcessSkip/500"), t.ms("BM_ProcessSkip/5000")
    t.at_most("skip", "per line, whole process: (5,000 lines − 500 lines) / 4,500",
              None if p500 is None or p5000 is None else (p5000 - p500) / 4500, "ms", 0.1,
              "each run: launch, the title's way in, the first line, the skip to the choice")
    t.info("skip", "whole process, 5,000 lines", p5000, "ms")
    # content checker
    demo_ja, lines = t.ms("BM_CheckerDemoJapanese"), t.ms("BM_CheckerLines")
    count = t.counter("BM_CheckerLines", "lines")
    t.at_most("checker", "per message line: (demo + 20,000 lines − demo) / 20,000, Japanese",
              None if demo_ja is None or lines is None or not count else (lines - demo_ja) * 1000.0 / count,
              "µs", 25)
    t.at_most("checker", "the whole demo, three languages", t.ms("BM_CheckerDemo"), "ms", 100)
    # The whole demo's time is the target; its two shares are shown to say where it goes.
    t.info("checker", "the whole demo, three languages, all but the escape exploration",
           t.ms("BM_CheckerDemoUnexplored"), "ms", "a share of the whole demo's row")
    t.at_least("checker", "escape exploration, states a second (a room of 12 switches, 4,096 states)",
               t.counter("BM_EscapeStates", "states_per_second"), "states/s", 20000)
    escape_states = t.counter("BM_EscapeDemo", "states")
    t.info("checker", "escape exploration, the whole demo (every escape chapter)", t.ms("BM_EscapeDemo"), "ms",
           ("" if escape_states is None else f"{escape_states:,.0f} states; ") + "a share of the whole demo's row")
    # a frame
    t.at_most("a frame", "busy story frame, update + software drawing, 640 × 1136", t.ms("BM_BusyStoryFrame"), "ms", 6,
              "built from engine parts")
    # a message
    t.at_most("a message", "new 60-letter line, layout + drawing (cold)", t.ms("BM_MessageNewLine"), "ms", 2)
    t.at_most("a message", "frame while it types", t.ms("BM_MessageTyping"), "ms", 0.5)
    # saves
    t.at_most("saves", "100 KB slot save written durably", t.ms("BM_SaveWrite"), "ms", 10)
    t.at_most("saves", "read back", t.ms("BM_SaveRead"), "ms", 2)
    # Ours and the peer run in turn in each iteration; the ratio is taken within each repetition.
    t.at_most("saves", "whole process: write / zip -P with the same flushes",
              t.counter("BM_ProcessSaveWrite", "ours_over_zip"), "×", 1.2,
              "both make a new archive and flush it and its folder; see docs/performance.md")
    t.info("saves", "whole process: write, ours", t.ms("BM_ProcessSaveWrite"), "ms")
    t.info("saves", "whole process: write, zip -P + the flushes", t.counter("BM_ProcessSaveWrite", "zip_ms"), "ms")
    t.info("saves", "whole process: write, processor time, ours / zip's",
           ratio(t.counter("BM_ProcessSaveWrite", "cpu_ms"), t.counter("BM_ProcessSaveWrite", "zip_cpu_ms")), "×",
           "user and system time of the two processes; the flushes' waiting is in neither")
    t.at_most("saves", "whole process: read / unzip -P", t.counter("BM_ProcessSaveRead", "ours_over_unzip"), "×", 1.2,
              "ours into a record, unzip into a file; see docs/performance.md")
    t.info("saves", "whole process: read, ours", t.ms("BM_ProcessSaveRead"), "ms")
    t.info("saves", "whole process: read, unzip -P", t.counter("BM_ProcessSaveRead", "unzip_ms"), "ms")
    t.info("saves", "whole process: read, processor time, ours / unzip's",
           ratio(t.counter("BM_ProcessSaveRead", "cpu_ms"), t.counter("BM_ProcessSaveRead", "unzip_cpu_ms")), "×")
    # data
    for size, arg in (("1 MB", "1048576"), ("10 MB", "10485760")):
        b = t.get("BM_SceneParse/" + arg)
        rate = None if b is None else b["bytes_per_second"] / 1e6
        t.at_least("data", f"scene of {size} into event records", rate, "MB/s", 100)
    for size, arg in (("1 MB", "1"), ("10 MB", "10")):
        t.at_least("data", f"whole process, {size}: Python json / ours",
                   ratio(t.ms("BM_ProcessSceneParsePython/" + arg), t.ms("BM_ProcessSceneParse/" + arg)), "×", 2)
    # inline parser
    t.info("inline parser", "200 letters, 20 commands", t.ms("BM_InlineParser/200/20"), "ms")
    small, big = t.ms("BM_InlineParser/12500/1250"), t.ms("BM_InlineParser/100000/10000")
    t.info("inline parser", "10,000 commands", big, "ms")
    growth = None if small is None or big is None else (big / 10000) / (small / 1250)
    t.at_most("inline parser", "cost per command, 10,000 / 1,250 commands", growth, "×", 1.5,
              "near-linear: 1 is linear")
    # actions
    t.at_most("actions", "frame update, 1,000 nodes", t.ms("BM_FrameUpdate/1000"), "ms", 0.5)
    t.at_most("actions", "frame update, 10,000 nodes", t.ms("BM_FrameUpdate/10000"), "ms", 5)
    return t.rows


def machine(context):
    cpus = context.get("num_cpus", "?")
    mhz = context.get("mhz_per_cpu", "?")
    return f"{context.get('host_name', '?')}: {cpus} CPUs at {mhz} MHz, {context.get('date', '')}"


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    runs, context = load(sys.argv[1])
    rows = build(runs)
    header = ("what", "measure", "figure", "target", "verdict", "note")
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    text = "\n".join(lines)
    print("Machine: " + machine(context))
    print(text)
    missed = sum(1 for row in rows if row[4] == "NOT MET")
    pending = sum(1 for row in rows if row[4] == "not measured")
    print(f"\n{missed} target(s) not met, {pending} not measured.")
    if "--markdown" in sys.argv:
        with open(sys.argv[sys.argv.index("--markdown") + 1], "w", encoding="utf-8") as f:
            f.write("Machine: " + machine(context) + "\n\n" + text + "\n")
    # A missed target fails the run, and so does a target that could not be measured.
    return 1 if missed or pending else 0


if __name__ == "__main__":
    sys.exit(main())
