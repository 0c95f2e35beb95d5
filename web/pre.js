// Runs in the game's module before it starts (linked in with --pre-js): the saved data's
// folder, mounted from IndexedDB and read back before main; the write-ahead journal that
// the preference store writes through (app/web/BrowserPrefStore), and the copy of
// settings.json kept the same way (app/web/BrowserMain); the page's answers to
// what the program asks. The page (page/index.html) sets Module.page's handlers before it
// loads the module; each is optional.
(function () {
  'use strict';
  var page = (Module.page = Module.page || {});
  page.touchScreen = page.touchScreen || function () { return matchMedia('(pointer: coarse)').matches; };
  page.failed = page.failed || function (message) { console.error('strikepoint: ' + message); };
  page.ended = page.ended || function () {};
  page.firstFrame = page.firstFrame || function () {};
  var folder = '/save';
  var journalPrefix = 'strikepoint.journal.';
  // The settings file as last written, until a copy of the folder has it.
  var settingsKey = 'strikepoint.settings';
  var settingsFile = folder + '/settings.json';

  // --- Refused storage (a private window, storage turned off): said once ------------------
  var refused = false;
  function refuse(why) {
    if (refused) return;
    refused = true;
    console.warn('strikepoint: this browser keeps no saved data (' + why + '); progress will not be kept');
    if (page.storageRefused) page.storageRefused(String(why));
  }

  // --- The journal: one localStorage item per write, numbered in order ------------------------
  function journalNumbers() {
    var numbers = [];
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key && key.indexOf(journalPrefix) === 0) numbers.push(Number(key.slice(journalPrefix.length)));
      }
    } catch (error) {
      refuse(error);
    }
    return numbers.filter(function (n) { return Number.isInteger(n) && n > 0; }).sort(function (a, b) { return a - b; });
  }
  var existing = journalNumbers();
  var nextEntry = existing.length ? existing[existing.length - 1] + 1 : 1;

  function kept(key) {
    try {
      return localStorage.getItem(key);
    } catch (error) {
      refuse(error);
      return null;
    }
  }

  // --- Copies of the folder into IndexedDB, one at a time -----------------------------------
  var saving = false;
  var saveAgain = false;
  function save() {
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = true;
    // Writes journalled from here on may miss this copy: they stay for the next.
    var covered = nextEntry - 1;
    var settingsCovered = kept(settingsKey);
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) {
        refuse(error);
      } else {
        journalNumbers().forEach(function (n) {
          if (n <= covered) localStorage.removeItem(journalPrefix + n);
        });
        if (settingsCovered !== null && kept(settingsKey) === settingsCovered) localStorage.removeItem(settingsKey);
      }
      if (saveAgain) {
        saveAgain = false;
        save();
      }
    });
  }

  Module.savedData = {
    journalAppend: function (record) {
      try {
        localStorage.setItem(journalPrefix + nextEntry, record);
        ++nextEntry;
      } catch (error) {
        refuse(error);
      }
    },
    /// The journal's records in the order written: what the last copy may have missed.
    journalPending: function () {
      return journalNumbers().map(function (n) { return localStorage.getItem(journalPrefix + n); });
    },
    saveSoon: save,
    /// settings.json was written: kept in localStorage, then copied.
    settingsWritten: function (text) {
      try {
        localStorage.setItem(settingsKey, text);
      } catch (error) {
        refuse(error);
      }
      save();
    },
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('saved data');
    FS.syncfs(true, function (error) {
      if (error) refuse(error);
      // A settings file the last copy missed is newer than the one read back.
      var settings = kept(settingsKey);
      if (settings !== null) FS.writeFile(settingsFile, settings);
      removeRunDependency('saved data');
    });
  });
  // And whatever else changed in the folder, when the page goes out of view.
  document.addEventListener('visibilitychange', function () {
    if (document.hidden && Module.calledRun) save();
  });
})();
