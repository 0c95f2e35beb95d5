// The page around the game: the module's set-up (canvas, arguments from the address, the
// loading screen), the canvas's resolution, full screen on the first tap, sound once the
// browser allows it, the notices, and the offline copy (sw.js).
//
// The page's address passes options to the game: ?mission=5&autoplay is
// `strikepoint --mission 5 --autoplay`. One is the page's own: ?scale=0.5 renders at half
// the device's pixel ratio and turns off the scale's adjustment to the frame rate.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const $ = (id) => document.getElementById(id);

  // --- The game's arguments: every address parameter but the page's own ---------------------
  const args = [];
  for (const [name, value] of params) {
    if (name === 'scale') continue;
    args.push('--' + name);
    if (value !== '') args.push(value);
  }

  // --- Resolution ---------------------------------------------------------------------------
  // Pixels drawn per frame at most (about 1920 x 1080); past that the canvas renders below
  // the device's pixel ratio. When frames come slower than the display's, the scale steps
  // down, to half the device's ratio at the least.
  const kPixelBudget = 2.1e6;
  const kSlowFrameMs = 1000 / 45;
  const fixedScale = params.has('scale') ? Math.min(Math.max(Number(params.get('scale')) || 1, 0.25), 1) : null;
  let adjustment = 1;
  function resolutionScale() {
    if (fixedScale) return fixedScale;
    const ratio = window.devicePixelRatio || 1;
    const pixels = stage.clientWidth * stage.clientHeight * ratio * ratio;
    const budget = pixels > kPixelBudget ? Math.sqrt(kPixelBudget / pixels) : 1;
    return Math.max(budget * adjustment, 0.5);
  }
  function watchFrameRate() {
    let last = 0;
    const intervals = [];
    function frame(now) {
      if (last && !document.hidden) intervals.push(now - last);
      last = now;
      if (intervals.length === 90) {
        intervals.sort((a, b) => a - b);
        if (intervals[45] > kSlowFrameMs && resolutionScale() > 0.5) {
          adjustment *= 0.85;
          // SDL sizes the canvas again on a resize of the window.
          window.dispatchEvent(new Event('resize'));
        }
        intervals.length = 0;
      }
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  }

  // --- Screens over the game ----------------------------------------------------------------
  function showFailure(text) {
    $('failureText').textContent = text;
    $('failure').style.display = 'flex';
    $('loading').style.display = 'none';
  }
  let noticeShown = false;
  function notice(text) {
    if (noticeShown) return;
    noticeShown = true;
    const box = $('notice');
    box.textContent = text;
    box.style.display = 'block';
    setTimeout(() => { box.style.display = 'none'; }, 8000);
  }

  // --- Sound: browsers keep it muted until the player touches, clicks or types --------------
  let audioUnlocked = false;
  function audioContext() { return window.Module && Module.SDL2 && Module.SDL2.audioContext; }
  function resumeAudio() {
    audioUnlocked = true;
    const context = audioContext();
    if (context && context.state === 'suspended' && !document.hidden) context.resume();
  }
  // Not touchstart: a phone grants sound only at the end of a tap.
  for (const type of ['pointerup', 'touchend', 'click', 'keydown']) document.addEventListener(type, resumeAudio, true);
  document.addEventListener('visibilitychange', () => {
    const context = audioContext();
    if (!context) return;
    // A hidden page is paused, its sound too; the game holds still until it is back.
    if (document.hidden) context.suspend();
    else if (audioUnlocked) context.resume();
  });

  // --- Full screen on the first tap, held sideways where the browser allows -----------------
  function enterFullScreen(event) {
    if (event.pointerType !== 'touch') return;
    document.removeEventListener('pointerup', enterFullScreen, true);
    const root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null)
      .catch(() => {});
  }
  document.addEventListener('pointerup', enterFullScreen, true);

  // --- The module ---------------------------------------------------------------------------
  window.Module = {
    canvas,
    arguments: args,
    page: {
      touchScreen: () => matchMedia('(pointer: coarse)').matches,
      resolutionScale,
      firstFrame() {
        window.strikepointFirstFrameAt = performance.now();
        $('loading').style.display = 'none';
        canvas.focus();
        if (!fixedScale) watchFrameRate();
      },
      storageRefused() {
        notice('This browser window keeps no saved data (a private window?): your progress will not be kept.');
      },
      failed: showFailure,
      ended() { $('ended').style.display = 'flex'; },
    },
    setStatus(text) {
      // "Downloading data... (350000/1800000)" while the assets come in.
      const got = /\((\d+)\/(\d+)\)/.exec(text);
      if (got) $('progress').firstElementChild.style.width = (100 * Number(got[1]) / Number(got[2])) + '%';
      if (text) $('status').textContent = got ? 'Loading' : text;
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => showFailure('The game stopped: ' + what),
  };
  window.addEventListener('error', (event) => {
    if (!window.strikepointFirstFrameAt) showFailure('The game could not start: ' + event.message);
  });

  // --- The offline copy: needs a secure page (https, or this computer's own address) --------
  if ('serviceWorker' in navigator && window.isSecureContext) navigator.serviceWorker.register('sw.js').catch(() => {});
})();
