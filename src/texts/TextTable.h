// The game's texts: TT_TEXT(id, English, Vietnamese), one line a text. Included by
// texts/Texts.h for the ids and by texts/Texts.cpp for the columns; a new text is one line
// here. "{0}", "{1}" ... take the values given with the id (each language may put them in
// its own order); the bracket markup ([b], [c][rrggbb]) is the labels' own.
// Keep button texts short: the fit test renders every screen in every language.

// The settings panel: the language switch shows the language in use.
TT_TEXT(LANGUAGE_CODE, "EN", "VI")

// The loading line and the game's display.
TT_TEXT(LOADING, "Loading ...", "Đang tải ...")
TT_TEXT(LEVEL_N, "LEVEL {0}", "MÀN {0}")
TT_TEXT(QUEST_N_OF_M, "QUEST {0}/{1}", "ẢI {0}/{1}")
TT_TEXT(TOTAL_TIME, "TOTAL TIME", "TỔNG THỜI GIAN")
TT_TEXT(SECONDS_SHORT, "{0}s", "{0}s")
TT_TEXT(COMBO_N, "Combo x{0}", "Combo x{0}")
// The praise words of a combo and a shuffle, drawn as big lettering over the board.
TT_TEXT(WORD_GOOD, "Good!", "Tốt lắm!")
TT_TEXT(WORD_GREAT, "Great!", "Tuyệt!")
TT_TEXT(WORD_EXCELLENT, "Excellent!", "Xuất sắc!")
TT_TEXT(WORD_AMAZING, "Amazing!", "Đỉnh quá!")
TT_TEXT(WORD_SHUFFLE, "Shuffle!", "Đảo ô!")
TT_TEXT(WORD_COOL, "Cool!", "Hay lắm!")

// The end panel.
TT_TEXT(WELL_DONE, "WELL DONE!", "TUYỆT VỜI!")
TT_TEXT(TIMES_UP, "TIME'S UP!", "HẾT GIỜ!")
TT_TEXT(NEW_BEST, "New best!", "Kỷ lục mới!")
TT_TEXT(NTH_BEST, "{0} best", "Kết quả tốt {0}")
TT_TEXT(SCORE_CAPTION, "SCORE", "ĐIỂM")
TT_TEXT(BEST_COMBO_CAPTION, "BEST COMBO", "COMBO CAO NHẤT")
TT_TEXT(TIME_CAPTION, "TIME", "THỜI GIAN")
TT_TEXT(MENU_BUTTON, "MENU", "MENU")
TT_TEXT(NEXT_BUTTON, "NEXT", "TIẾP")
TT_TEXT(RETRY_BUTTON, "RETRY", "CHƠI LẠI")

// The pause panel.
TT_TEXT(PAUSED, "PAUSED", "TẠM DỪNG")
TT_TEXT(RESTART, "Restart", "Chơi lại")
TT_TEXT(PAUSE_MENU, "Menu", "Menu")

// Endless: the challenge of a new picture and its guide.
TT_TEXT(CHALLENGE_NEW, "NEW!", "MỚI!")
TT_TEXT(CHALLENGE_MATCHES, "3 matches", "Nối 3 cặp")
TT_TEXT(GUIDE_ENDLESS_TITLE, "NEW TILES!", "HÌNH MỚI!")
TT_TEXT(GUIDE_ENDLESS_LINE1, "Make 3 matches before the ring runs out,", "Nối 3 cặp trước khi vòng tròn chạy hết,")
TT_TEXT(GUIDE_ENDLESS_LINE2, "or this new picture joins the board!", "nếu không, hình mới này sẽ vào bàn chơi!")

// The help panel. {0} is the pointer's verb.
TT_TEXT(VERB_CLICK, "Click", "Bấm")
TT_TEXT(VERB_TAP, "Tap", "Chạm")
TT_TEXT(HELP_TITLE, "HOW TO PLAY", "CÁCH CHƠI")
TT_TEXT(HELP_LINE1, "{0} two tiles with the same picture.", "{0} vào hai ô có cùng hình.")
TT_TEXT(HELP_LINE2, "They vanish when a path with at most", "Hai ô biến mất khi nối được bằng đường")
TT_TEXT(HELP_LINE3, "two turns joins them, around the edge too.", "gấp khúc tối đa hai lần, kể cả vòng ngoài.")
TT_TEXT(HELP_LINE4, "On many levels the rest then close up toward a side.",
        "Ở nhiều màn, các ô còn lại sẽ dồn về một phía.")
TT_TEXT(HELP_LINE5, "Quick matches build a [c][d94f30][b]combo[/b][-][/c] for more points!",
        "Nối nhanh để tạo [c][d94f30][b]combo[/b][-][/c] và được thêm điểm!")
TT_TEXT(HELP_LINE6, "Stuck? Use a hint or a shuffle.", "Bí nước? Hãy dùng gợi ý hoặc đảo ô.")
TT_TEXT(HELP_LINE7, "[b]Keys[/b]  arrows and Enter: pick a tile", "[b]Phím[/b]  mũi tên và Enter: chọn ô")
TT_TEXT(HELP_LINE8, "H hint   S shuffle   P pause   Tab: the buttons",
        "H gợi ý   S đảo ô   P tạm dừng   Tab: các nút")

// The rate board. {0} is the game's name.
TT_TEXT(RATE_TITLE, "ENJOYING TWOTURN?", "BẠN THÍCH TWOTURN?")
TT_TEXT(RATE_MESSAGE, "Would you like to rate {0}?", "Bạn có muốn đánh giá {0} không?")
TT_TEXT(RATE_NOW, "Rate now", "Đánh giá")

// The reward shop and what the adverts say.
TT_TEXT(SHOP_TITLE, "FREE GIFT", "QUÀ TẶNG")
TT_TEXT(SHOP_HINTS, "[c][ffcc00][b]+{0}[/b][-][/c]  hint!", "[c][ffcc00][b]+{0}[/b][-][/c]  gợi ý!")
TT_TEXT(SHOP_SHUFFLES, "[c][ffcc00][b]+{0}[/b][-][/c]  shuffle!", "[c][ffcc00][b]+{0}[/b][-][/c]  đảo ô!")
TT_TEXT(SHOP_OFFER, "Get extra {0}", "Nhận thêm {0}")
TT_TEXT(SHOP_BONUS, "BONUS {0}", "THƯỞNG {0}")
TT_TEXT(WATCH_VIDEO, "Watch a video", "Xem video")
TT_TEXT(NEXT_VIDEO_IN, "Next video in", "Video kế sau")
TT_TEXT(ADS_UNABLE, "Sorry, currently unable to load ads, please try again!",
        "Xin lỗi, hiện chưa tải được quảng cáo, vui lòng thử lại!")
TT_TEXT(ADS_NOT_COMPLETED, "You have not completed the ads!", "Bạn chưa xem hết quảng cáo!")
TT_TEXT(ADS_NO_REWARD, "No rewarded video was ready: that advert gives no reward. Please try again!",
        "Chưa có video có thưởng: quảng cáo vừa rồi không có thưởng. Vui lòng thử lại!")

TT_TEXT(SHOP_RECEIVED, "Congratulations you received [c][ffcc00][b]+{0}[/b][-][/c] hint and [c][ffcc00][b]+{1}[/b][-][/c] shuffle!",
        "Chúc mừng! Bạn nhận được [c][ffcc00][b]+{0}[/b][-][/c] gợi ý và [c][ffcc00][b]+{1}[/b][-][/c] đảo ô!")
TT_TEXT(NAME_LETTERS_LEFT_OUT, "Letters the game cannot show were left out", "Đã bỏ các chữ mà trò chơi không hiển thị được")

// The modes, as their buttons, tabs and display name them, and as a line names them.
TT_TEXT(MODE_CLASSIC, "CLASSIC", "CỔ ĐIỂN")
TT_TEXT(MODE_TIMER, "TIMER", "TÍNH GIỜ")
TT_TEXT(MODE_ENDLESS, "ENDLESS", "VÔ TẬN")
TT_TEXT(MODE_RELAXED, "RELAXED", "THƯ GIÃN")
TT_TEXT(MODE_CLASSIC_NAME, "Classic", "Cổ điển")
TT_TEXT(MODE_TIMER_NAME, "Timer", "Tính giờ")
TT_TEXT(MODE_ENDLESS_NAME, "Endless", "Vô tận")
TT_TEXT(MODE_RELAXED_NAME, "Relaxed", "Thư giãn")

// The menu: the mode buttons and the header.
TT_TEXT(TAGLINE, "Match the pairs - two turns at most!", "Nối từng cặp - gấp khúc tối đa hai lần!")
TT_TEXT(LEVEL_OF, "Lv. {0} / {1}", "Màn {0}/{1}")
TT_TEXT(LEVEL_OF_NO_CLOCK, "Lv. {0} / {1}  -  no clock", "Màn {0}/{1} - không tính giờ")
TT_TEXT(TIMER_LINE, "8 quests against the clock", "8 ải chạy đua với thời gian")
TT_TEXT(ENDLESS_LINE, "How long can you last?", "Bạn trụ được bao lâu?")
TT_TEXT(RANK_CAPTION, "RANK", "HẠNG")
TT_TEXT(WELCOME_NAME, "Welcome, [b]{0}[/b]", "Xin chào, [b]{0}[/b]")
TT_TEXT(WELCOME_YOU, "Welcome, you!", "Xin chào bạn!")

// The leaderboard.
// What a mode's leaderboard ranks by, and a result of it: {0} what it ranks by.
TT_TEXT(RANKED_TOTAL_SCORE, "Total score", "Tổng điểm")
TT_TEXT(RANKED_BEST_TIME, "Best time", "Thời gian tốt nhất")
TT_TEXT(RANKED_BEST_SCORE, "Best score", "Điểm cao nhất")
TT_TEXT(RANKED_VALUE, "{0} : {1}", "{0} : {1}")
TT_TEXT(RANKED_SECONDS, "{0} : {1} s", "{0} : {1} giây")
TT_TEXT(RANKED_NONE, "{0} : N/A", "{0} : chưa có")
TT_TEXT(YOU, "You", "Bạn")
TT_TEXT(PAGE_OF, "{0} \u2013 {1}  of  {2}", "{0} \u2013 {1}  trên  {2}")
TT_TEXT(MY_BEST, "MY BEST", "KỶ LỤC")

// The player's own best games.
// A value alone: a number written the way the language writes numbers, or a text shown as
// it is in every language (a test's own mode names its tab with it).
TT_TEXT(AS_IS, "{0}", "{0}")
TT_TEXT(MY_BEST_EMPTY, "No games here yet: play one!", "Chưa có ván nào: chơi ngay nhé!")
TT_TEXT(LEVEL_IN_TIME, "Level {0} in {1}", "Màn {0} trong {1}")
TT_TEXT(QUESTS_OF, "{0} of {1} quests", "{0}/{1} ải")
TT_TEXT(LASTED, "lasted {0}", "trụ được {0}")
TT_TEXT(NO_HELP, "No help", "Không trợ giúp")
TT_TEXT(ONE_HELP, "1 help", "1 trợ giúp")
TT_TEXT(N_HELPS, "{0} helps", "{0} trợ giúp")
// A date: {0} the year, {1} the month, {2} the day, each with its leading zeros.
TT_TEXT(DATE, "{0}-{1}-{2}", "{2}/{1}/{0}")

// The name editor.
TT_TEXT(NAME_TITLE, "What should we call you?", "Bạn tên là gì?")
TT_TEXT(NAME_NOTE, "The menu greets you by this name: up to {0} characters",
        "Menu sẽ chào bạn bằng tên này: tối đa {0} ký tự")
TT_TEXT(NAME_PLACEHOLDER, "{0} here and type your name", "{0} vào đây và nhập tên của bạn")
TT_TEXT(OK_BUTTON, "OK", "OK")

// The daily missions.
TT_TEXT(DAILY_MISSIONS, "DAILY MISSIONS", "NHIỆM VỤ HẰNG NGÀY")
TT_TEXT(MISSION_ALL, "Complete all Daily Missions", "Hoàn thành mọi nhiệm vụ")
// {0} is the mode's name in a line.
TT_TEXT(MISSION_PLAY_2, "Play 2 match mode {0}", "Chơi 2 ván chế độ {0}")
TT_TEXT(MISSION_WIN_3, "Win 3 level mode {0}", "Thắng 3 màn chế độ {0}")
TT_TEXT(MISSION_PLAY_1, "Play 1 match mode {0}", "Chơi 1 ván chế độ {0}")
TT_TEXT(CLAIM_BUTTON, "CLAIM", "NHẬN")
TT_TEXT(PLAY_BUTTON, "PLAY", "CHƠI")

// The menu's help panel. {0} is the pointer's verb.
TT_TEXT(MENU_HELP_LINE1, "{0} two tiles with the same picture: they vanish", "{0} vào hai ô có cùng hình: chúng sẽ biến mất")
TT_TEXT(MENU_HELP_LINE2, "when a path with at most two turns joins them.", "khi nối được bằng đường gấp khúc tối đa hai lần.")
TT_TEXT(MENU_HELP_CLASSIC, "[c][3aa655][b]Classic[/b][-][/c]  clear 240 levels, one after another.",
        "[c][3aa655][b]Cổ điển[/b][-][/c]  vượt qua 240 màn, lần lượt từng màn.")
TT_TEXT(MENU_HELP_TIMER, "[c][ff8a1f][b]Timer[/b][-][/c]  race through eight quick quests.",
        "[c][ff8a1f][b]Tính giờ[/b][-][/c]  vượt thật nhanh tám ải ngắn.")
TT_TEXT(MENU_HELP_ENDLESS, "[c][3b8cf0][b]Endless[/b][-][/c]  keep the board going as long as you can.",
        "[c][3b8cf0][b]Vô tận[/b][-][/c]  giữ bàn chơi càng lâu càng tốt.")
TT_TEXT(MENU_HELP_KEYS1, "[b]Keys[/b]  arrows and Enter pick tiles and buttons, Tab moves,",
        "[b]Phím[/b]  mũi tên và Enter chọn ô và nút, Tab để chuyển,")
TT_TEXT(MENU_HELP_KEYS2, "H hint, S shuffle, P pause, Esc closes, Ctrl+Q quits.",
        "H gợi ý, S đảo ô, P tạm dừng, Esc để đóng, Ctrl+Q để thoát.")
TT_TEXT(MENU_HELP_GIFTS, "Daily missions and free gifts bring more hints and shuffles.",
        "Nhiệm vụ hằng ngày và quà tặng cho thêm gợi ý, đảo ô.")

// The house adverts.
TT_TEXT(AD_REWARDED_VIDEO, "REWARDED VIDEO", "VIDEO CÓ THƯỞNG")
TT_TEXT(AD_A_WORD, "A WORD FROM TWOTURN", "LỜI NHẮN TỪ TWOTURN")
TT_TEXT(AD_WATCH_TO_END, "Watch to the end for your reward: {0} s", "Xem hết để nhận thưởng: {0} giây")
TT_TEXT(AD_REWARD_EARNED, "Reward earned!", "Đã nhận thưởng!")
TT_TEXT(AD_CLOSES_IN, "Closes in {0} s", "Đóng sau {0} giây")
TT_TEXT(AD_TRY_ENDLESS, "TRY ENDLESS MODE", "THỬ CHẾ ĐỘ VÔ TẬN")
TT_TEXT(AD_TRY_ENDLESS_BODY, "The board keeps filling up. How long can you last?",
        "Bàn chơi cứ đầy thêm. Bạn trụ được bao lâu?")
TT_TEXT(AD_TRY_TIMER, "TRY TIMER MODE", "THỬ CHẾ ĐỘ TÍNH GIỜ")
TT_TEXT(AD_TRY_TIMER_BODY, "Eight quick quests against the clock.", "Tám ải nhanh, chạy đua với thời gian.")
TT_TEXT(AD_CLASSIC_LEVELS, "240 CLASSIC LEVELS", "240 MÀN CỔ ĐIỂN")
TT_TEXT(AD_CLASSIC_LEVELS_BODY, "On some levels the tiles slide after every match!",
        "Ở một số màn, các ô trượt đi sau mỗi lần nối!")
TT_TEXT(AD_TIP, "TIP", "MẸO")
TT_TEXT(AD_TIP_EDGE, "A path may run around the outside of the board.", "Đường nối có thể vòng ra ngoài bàn chơi.")
TT_TEXT(AD_TIP_COMBO, "Quick matches build a combo for more points.", "Nối nhanh để tạo combo và được thêm điểm.")
TT_TEXT(AD_TIP_SHUFFLE, "Stuck? A shuffle mixes the tiles that are left.",
        "Bí nước? Đảo ô sẽ trộn lại các ô còn lại.")
