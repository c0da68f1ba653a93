from dsl import Scene

# Chapter 9, part 2: the debate with the life gauge, a choice of one piece of evidence and the
# culprit selection. Wrong answers cost a heart and lead back to the statements.
def make():
    s = Scene(902, "study.png")
    s.c("comment", "第九章 後編：議論、選択、そして犯人")
    s.c("playbgm", "mystery", "1.0")
    s.c("evidence_button", "true")
    s.c("charset", "1", "4,1", "0.3")
    s.c("charset", "0", "2,1", "0.3")
    s.c("charset", "2", "1,6", "0.3")
    s.c("charchange", "0")
    s.talk(2, "宗太くん。今夜のことを、\n順に話してくれないか。",
              "宗太，能不能把今晚的事\n依序說給我們聽？",
              "宗太，能不能把今晚的事\n依序说给我们听？")
    s.c("charchange", "1")
    s.talk(4, "……かまわんよ。\nやましいことは何もない。",
              "……沒問題。\n我沒做什麼虧心事。",
              "……没问题。\n我没做什么亏心事。")
    s.c("save", "P902_1")
    s.c("comment", "議論の説明は一度だけ：スイッチ21が立っていなければ先へ進み、説明を開く")
    s.c("if_sw", "21", "==", "false", "D_BEGIN")
    s.c("tutorial", "1")
    s.c("label", "D_BEGIN")
    s.c("argument_start", "111,112,113", "S3", "112", "D_RIGHT")
    s.c("argument_show", "0.3")
    s.c("label", "S1")
    s.c("argument_label", "S1", "W_S1")
    s.talk(4, "夕方までは、ずっと川原で\n一番灯籠を直していた。",
              "傍晚之前，我一直在河邊\n修第一盞燈籠。",
              "傍晚之前，我一直在河边\n修第一盏灯笼。")
    s.c("label", "S2")
    s.c("argument_label", "S2", "W_ANY")
    s.talk(4, "ここへ寄ったのは、\n雨宿りの少しのあいだだけだ。",
              "來這裡，只是為了\n躲一下雨而已。",
              "来这里，只是为了\n躲一下雨而已。")
    s.c("label", "S3")
    s.c("argument_label", "S3", "W_ANY")
    s.talk(4, "字なんて、わしは\nもう何年も書いとらん。",
              "寫字什麼的，我已經\n好多年沒寫了。",
              "写字什么的，我已经\n好多年没写了。")
    s.c("label", "S4")
    s.c("argument_label", "S4", "W_S4")
    s.talk(4, "湯のみ？　お茶なら、\n一口も飲んどらんよ。",
              "茶杯？茶的話，\n我一口也沒喝。",
              "茶杯？茶的话，\n我一口也没喝。")
    s.c("label", "S5")
    s.c("argument_label", "S5", "W_ANY")
    s.talk(4, "羽根ペンなど、\n見てもおらん。",
              "羽毛筆什麼的，\n我看都沒看過。",
              "羽毛笔什么的，\n我看都没看过。")
    s.c("charchange", "2")
    s.talk(1, "（どこかに、証拠と\nくいちがう証言があるはず……）",
              "（一定有哪句證詞\n和證物對不上……）",
              "（一定有哪句证词\n和证物对不上……）")
    s.c("goto", "S1")
    s.c("comment", "まちがい：一番灯籠の話は本当。湯のみの話も本当")
    s.c("label", "W_S1")
    s.c("charchange", "1")
    s.talk(4, "灯籠なら、川原に\nちゃんと置いてあるぞ。",
              "燈籠的話，\n就好好地放在河邊。",
              "灯笼的话，\n就好好地放在河边。")
    s.c("goto", "WRONG")
    s.c("label", "W_S4")
    s.c("charchange", "1")
    s.talk(4, "飲まなんだのは、熱かったからだ。\nわしは猫舌でな。",
              "沒喝，是因為太燙了。\n我怕燙。",
              "没喝，是因为太烫了。\n我怕烫。")
    s.c("goto", "WRONG")
    s.c("label", "W_ANY")
    s.c("charchange", "1")
    s.talk(4, "それが、どうかしたか？",
              "那又怎麼了？",
              "那又怎么了？")
    s.c("label", "WRONG")
    s.c("playse", "damage")
    s.c("life_damage", "1")
    s.c("life_apply", "true")
    s.c("life_check")
    s.c("charchange", "0")
    s.talk(2, "ちがうようだ。\nもう一度、よく聞こう。",
              "好像不對。\n再仔細聽一次吧。",
              "好像不对。\n再仔细听一次吧。")
    s.c("goto", "S1")
    s.c("comment", "正解：手紙の墨は新しい。字を書かないというのはうそ")
    s.c("label", "D_RIGHT")
    s.c("argument_hide")
    s.c("charchange", "2")
    s.c("charset", "2", "1,11", "0")
    s.talk(1, "[shake]それです！\n今夜書かれた、この手紙！",
              "[shake]就是這個！\n今晚寫的這封信！",
              "[shake]就是这个！\n今晚写的这封信！")
    s.c("charchange", "1")
    s.c("charset", "1", "4,3", "0")
    s.talk(4, "[shake]……！",
              "[shake]……！",
              "[shake]……！")
    s.c("argument_end")
    s.c("save", "P902_2")
    s.c("comment", "選択：証拠品をひとつ選ぶ")
    s.c("charchange", "0")
    s.talk(2, "では、お菊さんが今夜ずっと\n持っていたものは何だ？",
              "那麼，阿菊今晚一直\n帶在身上的是什麼？",
              "那么，阿菊今晚一直\n带在身上的是什么？")
    s.c("argument_start", "111,112,113", "Q1", "113", "C_RIGHT", "false")
    s.c("argument_show", "0.3")
    s.c("label", "Q1")
    s.c("argument_label", "Q1", "C_WRONG")
    s.talk(1, "（お菊さんが持っていたもの……\n証拠品を選ぼう）",
              "（阿菊姐身上帶著的東西……\n選出證物吧）",
              "（阿菊姐身上带着的东西……\n选出证物吧）")
    s.c("goto", "Q1")
    s.c("label", "C_WRONG")
    s.c("playse", "damage")
    s.c("life_damage", "1")
    s.c("life_apply", "true")
    s.c("life_check")
    s.talk(2, "それではない。\n蔵にいた人が持つものだ。",
              "不是那個。\n是待在倉庫的人會帶的東西。",
              "不是那个。\n是待在仓库的人会带的东西。")
    s.c("goto", "Q1")
    s.c("label", "C_RIGHT")
    s.c("argument_end")
    s.c("charchange", "2")
    s.c("charset", "2", "3,1", "0")
    s.talk(3, "ええ、蔵の鍵よ。雨がやむまで、\nわたしは菊屋の蔵にいたわ。",
              "對，是倉庫的鑰匙。\n雨停之前，我都在菊屋的倉庫裡。",
              "对，是仓库的钥匙。\n雨停之前，我都在菊屋的仓库里。")
    s.c("charchange", "0")
    s.talk(2, "つまり、手紙を書けたのは\nこの部屋にいた者だけだ。",
              "也就是說，能寫那封信的，\n只有待在這個房間的人。",
              "也就是说，能写那封信的，\n只有待在这个房间的人。")
    s.c("save", "P902_3")
    s.c("comment", "犯人選択：四人のうち、正しいのは四番（宗太）")
    s.c("label", "CULPRIT")
    s.talk(2, "羽根ペンを持ち出したのは……\nだれだ？",
              "把羽毛筆拿走的……\n是誰？",
              "把羽毛笔拿走的……\n是谁？")
    s.c("criminal_show", "4", "CULPRIT_RIGHT")
    s.c("playse", "damage")
    s.talk(2, "いや、ちがう。\nもう一度考えよう。",
              "不，不對。\n再想一次吧。",
              "不，不对。\n再想一次吧。")
    s.c("goto", "CULPRIT")
    s.c("label", "CULPRIT_RIGHT")
    s.c("charchange", "1")
    s.c("charset", "1", "4,4", "0")
    s.talk(4, "……わしだ。すまん、[cn no=1]。",
              "……是我。對不起，[cn no=1]。",
              "……是我。对不起，[cn no=1]。")
    s.talk(4, "お菊さんに手紙を書きたくて、\nつい借りてしもうた。",
              "我想寫信給阿菊，\n就忍不住借走了。",
              "我想写信给阿菊，\n就忍不住借走了。")
    s.c("playse", "get_item")
    s.talk(0, "宗太さんの袖から、\n羽根ペンが出てきた。",
              "羽毛筆從宗太哥的袖子裡\n拿了出來。",
              "羽毛笔从宗太哥的袖子里\n拿了出来。")
    s.c("charchange", "2")
    s.c("charset", "2", "1,2", "0")
    s.talk(1, "もう……言ってくれれば\n貸したのに！",
              "真是的……跟我說一聲，\n我就借你了啊！",
              "真是的……跟我说一声，\n我就借你了啊！")
    s.c("charset", "2", "3,5", "0")
    s.talk(3, "……その手紙の続き、\nいつか聞かせてね。",
              "……那封信的後續，\n改天說給我聽吧。",
              "……那封信的后续，\n改天说给我听吧。")
    s.c("chapter_state", "902", "9")
    s.c("save", "P902_4")
    s.c("stopbgm", "1.0")
    s.c("fadeout", "1.0")
    s.c("end", "3", "9,1", "1.0")
    return s
