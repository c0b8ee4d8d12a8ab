// The phone's requests as a browser answers them.

// A new tab; noopener, so the opened page gets no handle back to the game's tab.
Module.openLink = function (url) {
  window.open(url, '_blank', 'noopener');
};

// The system's share sheet where the browser has one, else the clipboard.
Module.shareText = function (text, title) {
  if (navigator.share) {
    navigator.share({ title: title, text: text }).catch(function () {});
  } else if (navigator.clipboard) {
    navigator.clipboard.writeText(text).catch(function () {});
  }
};
