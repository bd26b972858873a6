#pragma once
// The buy-item and more-lives popups as panel resources ("Popup/PopupBuyItem",
// "Popup/PopupMoreLives"), and their sections of a scripted run's dump ("buyItem",
// "moreLives": what each shows while it is loaded).
void RegisterPlayerPopups();
