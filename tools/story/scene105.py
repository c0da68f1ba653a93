from dsl import Scene

def make():
    s = Scene(105, "street_night.png")
    s.c("comment", "第一章 後編：事務所の外へ")
    s.c("fadeout", "0")
    s.c("playbgm", "teahouse", "1.0")
    s.c("fadein", "1.0")
    s.talk(0, "裏口から外へ出ると、\n町はもう朝の光に包まれていた。",
              "從後門走到外面，\n小鎮已經沐浴在晨光中。",
              "从后门走到外面，\n小镇已经沐浴在晨光中。")
    s.c("charset", "0", "1,2", "0.3")
    s.talk(1, "誰がかんぬきを掛けたのか……。\nこの事件、わたしが記録します！",
              "是誰閂上了門……\n這個案件，由我來記錄！",
              "是谁闩上了门……\n这个案件，由我来记录！")
    s.c("charend", "0", "0.3")
    s.talk(0, "――第一章　おわり――", "．．．第一章　完．．．", "．．．第一章　完．．．")
    s.c("chapter_state", "121", "9")
    s.c("chapter_state", "201", "2")
    s.c("stopbgm", "1.0")
    s.c("fadeout", "1.0")
    s.c("end", "3", "1,1,0", "1.0")
    return s
