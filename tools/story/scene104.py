from dsl import Scene

def make():
    s = Scene(104, "teahouse.png")
    s.c("comment", "第一章 前編 その四：謎解き、灯籠流し、そして翌朝")
    s.c("playbgm", "mystery", "1.0")
    s.talk(0, "ふたたび、菊屋。\n四人が帳場を囲む。",
              "再度回到菊屋。\n四個人圍在帳台前。",
              "再度回到菊屋。\n四个人围在账台前。")
    s.c("charset", "0", "3,5", "0.3")
    s.c("charset", "1", "2,1", "0.3")
    s.c("charset", "2", "1,6", "0.3")
    s.c("charchange", "1")
    s.talk(2, "では[c no=1]くん。\nこの夜の出来事を、順に話してくれ。",
              "那麼，[c no=1]。\n把今晚發生的事，依序說給大家聽吧。",
              "那么，[c no=1]。\n把今晚发生的事，依序说给大家听吧。")
    s.c("charchange", "2")
    s.c("charset", "2", "1,11", "0")
    s.talk(1, "[jump num=2 height=20 count=1 time=0.3]わ、わたしがですか！？",
              "[jump num=2 height=20 count=1 time=0.3]要、要我來說嗎！？",
              "[jump num=2 height=20 count=1 time=0.3]要、要我来说吗！？")
    s.c("charset", "2", "1,6", "0")
    s.talk(1, "……やってみます。",
              "……我試試看。",
              "……我试试看。")
    s.c("save", "P104_1")
    s.c("comment", "謎解きその一：手紙を書いたのは誰か")
    s.talk(1, "まず、あの手紙です。\n赤い封印が押してありました。",
              "首先是那封信。\n上面蓋著紅色的封印。",
              "首先是那封信。\n上面盖着红色的封印。")
    s.c("picset", "1", "letter.png", "0.3", "0,120,1")
    s.talk(1, "この封印……菊屋さんの\n領収書と同じ、菊の印です。",
              "這個封印……和菊屋收據上的\n菊花印一模一樣。",
              "这个封印……和菊屋收据上的\n菊花印一模一样。")
    s.c("picend", "1", "0.3")
    s.c("charchange", "0")
    s.c("charset", "0", "3,3", "0")
    s.talk(3, "[shake]……！",
              "[shake]……！",
              "[shake]……！")
    s.c("charchange", "1")
    s.talk(2, "字も同じだ。壁のお品書きの\n「橋」と、はねの癖が一致する。",
              "字跡也一樣。和牆上菜單的\n「橋」字，鉤的習慣完全相同。",
              "字迹也一样。和墙上菜单的\n「桥」字，钩的习惯完全相同。")
    s.c("charchange", "2")
    s.talk(1, "手紙を書いたのは、\n[cn no=3]……ですよね？",
              "寫這封信的人，\n是[cn no=3]……對吧？",
              "写这封信的人，\n是[cn no=3]……对吧？")
    s.c("charchange", "0")
    s.c("charset", "0", "3,5", "0")
    s.talk(3, "…………ええ。",
              "…………是的。",
              "…………是的。")
    s.talk(3, "宗太さんを、灯籠流しに\n誘いたかったの。",
              "我想約宗太哥\n一起去放水燈。",
              "我想约宗太哥\n一起去放河灯。")
    s.talk(3, "でも、面と向かっては言えなくて……\n湯のみの下に、そっと。",
              "可是當面說不出口……\n只好悄悄壓在茶杯底下。",
              "可是当面说不出口……\n只好悄悄压在茶杯底下。")
    s.talk(3, "ほんとうは、あのとき\n寄付金を数えていたの。",
              "其實，那時候\n我正在數捐款。",
              "其实，那时候\n我正在数捐款。")
    s.talk(3, "巾着は帳場に出したまま、\n恥ずかしくて奥へ逃げちゃった。",
              "錢袋就那樣擺在帳台上，\n我害羞得躲到裡頭去了。",
              "钱袋就那样摆在账台上，\n我害羞得躲到里头去了。")
    s.talk(3, "鍵をかけたなんて、うそ。\n……ごめんなさい。",
              "說什麼上了鎖，是騙人的。\n……對不起。",
              "说什么上了锁，是骗人的。\n……对不起。")
    s.c("comment", "謎解きその二：巾着を運んだのは誰か。粒子の選択肢、外れは何度でも選びなおせる")
    # The look is set before the question: a command between the question and its menu would put
    # the question's window away.
    s.c("select_type", "1")
    s.c("charchange", "2")
    s.talk(1, "じゃあ、巾着を\nお店の外まで運んだのは……",
              "那麼，把錢袋\n帶出店外的是……",
              "那么，把钱袋\n带出店外的是……")
    s.c("label", "A_MENU")
    s.select(("宗太さん", "宗太哥", "宗太哥", "A_SOTA", 1031),
             ("お菊さん", "阿菊姐", "阿菊姐", "A_OKIKU", 1032),
             ("一番灯籠", "第一盞燈籠", "第一盏灯笼", "A_LANTERN", 1033))
    s.c("label", "A_SOTA")
    s.c("save_selected", "1031", "true", "true")
    s.c("charchange", "1")
    s.talk(2, "盗んだ人間が、わざわざ\n橋のたもとで待っているかな？",
              "偷了錢的人，會特地\n在橋頭等著嗎？",
              "偷了钱的人，会特地\n在桥头等着吗？")
    s.talk(2, "もう一度、考えてごらん。",
              "再想想看吧。",
              "再想想看吧。")
    s.c("goto", "A_MENU")
    s.c("label", "A_OKIKU")
    s.c("save_selected", "1032", "true", "true")
    s.c("charchange", "1")
    s.talk(2, "[cn no=3]は奥にいた。\n店から出ていないのは、ほんとうだ。",
              "[cn no=3]一直待在裡頭，\n沒有離開店裡，這是真的。",
              "[cn no=3]一直待在里头，\n没有离开店里，这是真的。")
    s.talk(2, "巾着は、どうやって\n川べりまで行ったと思う？",
              "妳想想，錢袋是怎麼\n跑到河邊去的？",
              "你想想，钱袋是怎么\n跑到河边去的？")
    s.c("goto", "A_MENU")
    s.c("label", "A_LANTERN")
    s.c("save_selected", "1033", "true", "true")
    s.c("select_type", "0")
    s.c("charchange", "2")
    s.c("charset", "2", "1,4", "0")
    s.c("playse", "hirameki")
    s.talk(1, "[flash]一番灯籠です！",
              "[flash]是第一盞燈籠！",
              "[flash]是第一盏灯笼！")
    s.c("charset", "2", "1,1", "0")
    s.talk(1, "宗太さんは手紙を読んであわてて、\n湯のみを倒して、ひびを入れた。",
              "宗太哥讀了信，一慌張\n就打翻了茶杯，杯子裂了。",
              "宗太哥读了信，一慌张\n就打翻了茶杯，杯子裂了。")
    s.talk(1, "そのとき袖が、帳場の巾着を\n灯籠の口へ落としたんです。",
              "就在那時，他的袖子把帳台上的\n錢袋掃進了燈籠口。",
              "就在那时，他的袖子把账台上的\n钱袋扫进了灯笼口。")
    s.talk(1, "宗太さんは気づかないまま、\n灯籠を抱えて川べりへ。",
              "宗太哥沒有發覺，\n就抱著燈籠跑到河邊。",
              "宗太哥没有发觉，\n就抱着灯笼跑到河边。")
    s.talk(1, "橋の石段で転んだとき、\n巾着の重みで、底が内側から――",
              "在橋的石階摔倒時，\n錢袋的重量讓底部從裡面――",
              "在桥的石阶摔倒时，\n钱袋的重量让底部从里面――")
    s.c("script", "[se name=paper][shake count=2 range=5]", "true")
    s.talk(1, "[us]破れて[ue]、草むらに落ちた！",
              "[us]破開[ue]，掉進了草叢！",
              "[us]破开[ue]，掉进了草丛！")
    s.c("charchange", "1")
    s.c("charset", "1", "2,2", "0")
    s.talk(2, "お見事。[l]\nこれが今夜の、事件の答えだ。",
              "漂亮。[l]\n這就是今晚案件的答案。",
              "漂亮。[l]\n这就是今晚案件的答案。")
    s.c("charend", "0", "0.2")
    s.c("charset", "0", "4,3", "0.2")
    s.c("charchange", "0")
    s.talk(4, "おれが……\n運んでいたのか……。",
              "原來……\n是我自己帶走的……",
              "原来……\n是我自己带走的……")
    s.c("charset", "0", "4,5", "0")
    s.talk(4, "すまない、お菊さん。\nおれがあわてたせいで……。",
              "對不起，阿菊姐。\n都怪我太慌張了……",
              "对不起，阿菊姐。\n都怪我太慌张了……")
    s.c("charend", "0", "0.2")
    s.c("charset", "0", "3,2", "0.2")
    s.c("charchange", "0")
    s.talk(3, "ううん。\nあやまるのは、わたしのほう。",
              "不，\n該道歉的是我才對。",
              "不，\n该道歉的是我才对。")
    s.c("chapter_state", "101", "9")
    s.c("chapter_state", "111", "2")
    s.c("save", "P104_2")
    s.c("comment", "灯籠流し")
    s.c("stopbgm", "1.5")
    s.c("talkwin", "false")
    s.c("fadeout", "1.0")
    s.c("charend_all", "0")
    s.c("bgset", "riverside.png")
    s.c("bgeffect_set", "EmberParticle.plist", "0,-560", "0")
    s.c("playbgm", "title", "2.0")
    s.c("fadein", "1.5")
    s.c("playse", "chime")
    s.talk(0, "五つ半。\n太鼓橋のたもとに、人が集まってくる。",
              "到了亥時。\n人們聚集到拱橋橋頭。",
              "到了亥时。\n人们聚集到拱桥桥头。")
    s.talk(0, "宗太さんが大急ぎで張りなおした\n一番灯籠に、火が入った。",
              "宗太哥火速重新糊好的\n第一盞燈籠，點上了火。",
              "宗太哥火速重新糊好的\n第一盏灯笼，点上了火。")
    s.c("charset", "0", "4,1", "0.5")
    s.c("charset", "1", "3,1", "0.5")
    s.c("charchange", "0")
    s.talk(4, "お菊さん。\nこれを……渡したかったんだ。",
              "阿菊姐。\n這個……我一直想交給妳。",
              "阿菊姐。\n这个……我一直想交给你。")
    s.c("picset", "1", "hairpin.png", "0.3", "0,120,1")
    s.talk(4, "梅の簪。\n……似合うと思って。",
              "梅花髮簪。\n……我覺得很適合妳。",
              "梅花发簪。\n……我觉得很适合你。")
    s.c("picend", "1", "0.3")
    s.c("charchange", "1")
    s.c("charset", "1", "3,2", "0")
    s.talk(3, "[f color=0xffffc0d0]……ありがとう。[w time=0.5]\nいっしょに、流しましょうか。",
              "[f color=0xffffc0d0]……謝謝你。[w time=0.5]\n我們一起放燈吧。",
              "[f color=0xffffc0d0]……谢谢你。[w time=0.5]\n我们一起放灯吧。")
    s.c("emotion", "1", "note")
    s.c("bgeffect_move", "0", "0,120", "3.0")
    s.c("charend", "0", "0.6")
    s.c("charend", "1", "0.6")
    s.c("bgeffect_set", "EmberParticle.plist", "0,-560", "0")
    s.c("charset", "2", "1,2", "0.4")
    s.c("charset", "1", "2,1", "0.4")
    s.c("charmove", "2", "40", "0.5")
    s.c("charchange", "2")
    s.talk(1, "ふたり、いい顔してますね。",
              "他們兩個，表情真好呢。",
              "他们两个，表情真好呢。")
    s.c("comment", "前に遊んだときでも、お団子のことを聞いていれば、ここで思い出す")
    s.c("if_selected", "1013", "NO_DANGO")
    s.c("charset", "2", "1,3", "0")
    s.talk(1, "あっ！　[cn no=3]の\nみたらし団子……！",
              "啊！[cn no=3]的\n醬油糰子……！",
              "啊！[cn no=3]的\n酱油团子……！")
    s.c("charchange", "1")
    s.talk(2, "約束は約束だ。\n明日、ふたりでいただこう。",
              "約定就是約定。\n明天我們一起去吃吧。",
              "约定就是约定。\n明天我们一起去吃吧。")
    s.c("charchange", "2")
    s.c("charset", "2", "1,2", "0")
    s.c("label", "NO_DANGO")
    s.c("charchange", "1")
    s.talk(2, "……いい灯りだな。",
              "……真是美麗的燈火。",
              "……真是美丽的灯火。")
    s.c("charchange", "2")
    s.talk(1, "はい。\n町じゅうが、灯籠で光ってます。",
              "是啊。\n整座小鎮都被燈籠照亮了。",
              "是啊。\n整座小镇都被灯笼照亮了。")
    s.c("charchange", "1")
    s.talk(2, "[c no=1]くん。今夜の記録は、\nその羽根ペンで書いておけ。",
              "[c no=1]。今晚的紀錄，\n就用那支羽毛筆寫下來吧。",
              "[c no=1]。今晚的记录，\n就用那支羽毛笔写下来吧。")
    s.c("charchange", "2")
    s.c("charset", "2", "1,2", "0")
    s.c("charrotate", "2", "360", "0.5")
    s.talk(1, "はいっ！\n助手の、初仕事ですから！",
              "是！\n這可是助手的第一份工作！",
              "是！\n这可是助手的第一份工作！")
    s.c("talkwin", "false")
    s.c("bgeffect_end", "0")
    s.c("charend_all", "1.0")
    s.c("skip_enabled", "false")
    s.c("ending")
    s.c("skip_enabled", "true")
    s.c("analytics", "第1章", "前編クリア", "灯籠町の夜", "")
    s.c("stopbgm", "2.0")
    s.c("fadeout", "1.0")
    s.c("comment", "翌朝：脱出パートへ")
    s.c("bgset", "study.png")
    s.c("playbgm", "teahouse", "1.0")
    s.c("fadein", "1.0")
    s.talk(0, "翌朝。筆塚探偵事務所。",
              "隔天早上。筆塚偵探事務所。",
              "隔天早上。笔冢侦探事务所。")
    s.c("charset", "2", "1,2", "0.3")
    s.talk(1, "さて、記録、記録……。\n[cn no=2]はお団子を買いに行ったし。",
              "好，來寫紀錄吧……\n[cn no=2]去買糰子了。",
              "好，来写记录吧……\n[cn no=2]去买团子了。")
    s.c("playse", "door_close01")
    s.talk(0, "[shake count=2 range=6]――ガタン。",
              "[shake count=2 range=6]喀噠！",
              "[shake count=2 range=6]喀哒！")
    s.c("charset", "2", "1,3", "0")
    s.c("emotion", "2", "surprise")
    s.talk(1, "……え？",
              "……咦？",
              "……咦？")
    s.c("playse", "object_move01")
    s.talk(1, "戸が、あかない……？\n外から、かんぬきが……！",
              "門……打不開……？\n有人從外面把門閂上了……！",
              "门……打不开……？\n有人从外面把门闩上了……！")
    s.c("charset", "2", "1,11", "0")
    s.talk(1, "[shake]せ、[cn no=2]ーっ！？",
              "[shake]老、[cn no=2]～～！？",
              "[shake]老、[cn no=2]～～！？")
    s.c("comment", "第一章の終わり：第九章がチャプター選択に出る")
    s.c("chapter_state", "901", "2")
    s.c("stopbgm", "1.0")
    s.c("fadeout", "1.0")
    s.c("end", "1", "1,1,0", "1.0")
    return s
