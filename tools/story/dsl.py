# Tiny DSL: every scene is written once with its three languages side by side, so the
# translated scene files keep exactly the same events, labels, save points and numbers.
LANGS = ("ja", "hant", "hans")

class Scene:
    def __init__(self, no, init_bg):
        self.no = no
        self.init_bg = init_bg
        self.events = []   # each: (command, [arg or (ja, hant, hans)])

    def c(self, command, *args):
        self.events.append((command, list(args)))

    def talk(self, who, ja, hant, hans, *extra):
        name = ""
        if isinstance(who, int) and who > 0:
            name = "[c no=%d]" % who
        elif isinstance(who, tuple):
            name = who
        self.events.append(("talk", [name, (ja, hant, hans)] + list(extra)))

    def select(self, *choices):
        args = []
        for ja, hant, hans, label, number in choices:
            args.append(tuple("%s:%s:%d" % (t, label, number) for t in (ja, hant, hans)))
        self.events.append(("select", args))

    def build(self, lang):
        i = LANGS.index(lang)
        events = []
        for command, args in self.events:
            out = []
            for a in args:
                v = a[i] if isinstance(a, tuple) else str(a)
                out.append(zh_fix(v) if lang != "ja" else v)
            events.append({"Command": command, "Args": out})
        return {"SceneNo": self.no, "InitBg": self.init_bg, "Events": events}

def zh_fix(text):
    # The Chinese texts keep their ellipses and dashes: the letters the Chinese font lacks come from
    # the language file's fallback font.
    return text
