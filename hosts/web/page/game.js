// The page around the game: the canvas the game's frames go into, the pointer as the game's
// touches, the tab's visibility as background and foreground, Web Audio for the music and the
// effects, the browser's storage for the settings store, and what the host calls do in a
// browser (downloads, the share sheet, new tabs, the exit dialog). The game itself is
// pastakitchen.js / .wasm; its asset pack, pastakitchen.data, is fetched whole before it starts.
//
// Address options: ?screen=WxH (default: the window's size in device pixels), ?autoplay=N (the
// game plays N dishes by its own hints, as fast as the page goes), ?seed=N, ?bench=N (the first
// N frames, a sixtieth of a second each, timed; then the page holds the last; &whole=1 draws
// every one whole), &shots=1 (with the autoplay: the page stops on a picture of each scene once
// it has come in, named in pasta.shot, until pasta.shotTaken()). window.pasta holds what the page
// saw, for the browser tests.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const context2d = canvas.getContext('2d', { alpha: false });
  const statusLine = document.getElementById('status');
  const notice = document.getElementById('notice');

  const watch = {
    ready: false, failed: '', events: [], counts: {}, hostCalls: [], errors: [], frames: 0,
    autoplay: null, bench: null, downloads: [], opened: [], soundsDecoded: 0, soundsStarted: 0,
    shot: '',
  };
  window.pasta = watch;

  function say(text, isError) {
    statusLine.textContent = text;
    statusLine.className = isError ? 'error' : '';
    if (isError) {
      watch.failed = watch.failed || text;
      console.error(text);
    }
  }

  let noticeTimer = 0;
  function tell(text, link) {
    notice.textContent = text;
    if (link) {
      const a = document.createElement('a');
      a.href = link;
      a.target = '_blank';
      a.rel = 'noopener';
      a.textContent = ' ' + link;
      notice.appendChild(a);
    }
    notice.style.display = 'block';
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.style.display = 'none'; }, link ? 15000 : 5000);
    console.log('[page] ' + text + (link ? ' ' + link : ''));
  }

  window.addEventListener('error', (e) => say('The page failed: ' + e.message, true));
  window.addEventListener('unhandledrejection', (e) => say('The page failed: ' + e.reason, true));

  // --- The screen ---------------------------------------------------------------------------
  function screenSize() {
    const asked = params.get('screen');
    if (asked !== null) {
      const m = /^(\d{2,5})x(\d{2,5})$/.exec(asked);
      if (!m) throw new Error('?screen=' + asked + ': expected WIDTHxHEIGHT, e.g. 1136x640');
      return [Number(m[1]), Number(m[2])];
    }
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(16, Math.round(window.innerWidth * ratio));
    const h = Math.max(16, Math.round(window.innerHeight * ratio));
    // The renderer draws at most 67,108,864 pixels; a page that large would be slow long before.
    const k = Math.min(1, Math.sqrt(8294400 / (w * h)));
    return [Math.round(w * k), Math.round(h * k)];
  }

  function fit() {
    const k = Math.min(window.innerWidth / canvas.width, window.innerHeight / canvas.height);
    canvas.style.width = Math.floor(canvas.width * k) + 'px';
    canvas.style.height = Math.floor(canvas.height * k) + 'px';
  }
  window.addEventListener('resize', fit);

  let picture = null;
  function present(rgba, width, height) {
    if (!picture || picture.width !== width || picture.height !== height) picture = new ImageData(width, height);
    picture.data.set(rgba);
    context2d.putImageData(picture, 0, 0);
  }

  // --- The browser's storage ----------------------------------------------------------------
  function store(key, text) {
    try {
      localStorage.setItem(key, text);
      return true;
    } catch (e) {
      console.error('[page] the browser refused to store ' + key + ': ' + e);
      return false;
    }
  }
  function read(key) {
    try {
      return localStorage.getItem(key);
    } catch (e) {
      tell('This browser keeps no storage for the page: progress is not kept after a reload.');
      return null;
    }
  }

  // --- What the host calls do in a browser --------------------------------------------------
  function fileOf(path) {
    const bytes = Module.FS.readFile(path);
    return new File([bytes], path.split('/').pop(), { type: 'image/png' });
  }

  function download(file, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(file);
    a.download = name || file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
    watch.downloads.push(a.download);
    return 'offered as the download ' + a.download;
  }

  function share(path, title) {
    const file = fileOf(path);
    if (navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title }).then(
        () => tell('Shared.'),
        (e) => {
          if (e.name === 'AbortError') {
            tell('Sharing was cancelled.');
          } else {
            download(file);
            tell('The picture could not be shared (' + e.message + '): it was downloaded instead.');
          }
        });
      return 'the share sheet is open';
    }
    const said = download(file);
    tell('This browser has no share sheet: the picture was downloaded.');
    return 'no share sheet in this browser: ' + said;
  }

  function open(address) {
    const tab = window.open(address, '_blank');
    watch.opened.push(address);
    if (!tab) {
      tell('The browser blocked the new tab; the page is here:', address);
      return 'the browser blocked the new tab: a link is shown instead';
    }
    tab.opener = null;
    return 'opened in a new tab';
  }

  const dialog = document.getElementById('dialog');
  function askExit(question) {
    document.getElementById('question').textContent = question;
    dialog.style.display = 'flex';
  }
  function answerExit(yes) {
    dialog.style.display = 'none';
    Module._web_exit_answer(yes ? 1 : 0);
    if (yes) {
      running = false;
      sound.stopAll();
      say('The game has ended. Reload the page to play again.');
    }
  }
  document.getElementById('yes').addEventListener('click', () => answerExit(true));
  document.getElementById('no').addEventListener('click', () => answerExit(false));

  function host(what, a, b) {
    switch (what) {
      case 'share': return share(a, b);
      case 'download': return download(fileOf(a), b);
      case 'open': return open(a);
      case 'exit': askExit(a); return 'asked';
      case 'ad':
        tell('A test ad was clicked: a real ' + a + ' would open its advertiser\'s page in a new tab.');
        return 'told';
      default:
        console.error('[page] the game asked for an unknown host call ' + what);
        return 'unknown host call';
    }
  }

  function event(name, json) {
    const fields = JSON.parse(json);
    watch.counts[name] = (watch.counts[name] || 0) + 1;
    if (watch.events.length < 5000) watch.events.push(Object.assign({ ev: name }, fields));
    if (name === 'host') watch.hostCalls.push(fields.method);
    if (name === 'log' && fields.level === 'error') watch.errors.push(fields.tag + ': ' + fields.text);
  }

  // --- Sound: Web Audio ---------------------------------------------------------------------
  const sound = {
    ctx: null, missing: false, buffers: new Map(), failed: new Set(),
    musicGain: null, effectsGain: null,
    music: null,  // { file, loop, source, startedAt, offset, paused }
    effects: new Map(),  // id -> { file, loop, pitch, pan, gain, source, startedAt, offset, paused }

    context() {
      if (this.ctx || this.missing) return this.ctx;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) {
        this.missing = true;
        tell('This browser has no Web Audio: the game plays silently.');
        return null;
      }
      this.ctx = new Context();
      this.musicGain = this.ctx.createGain();
      this.effectsGain = this.ctx.createGain();
      this.musicGain.connect(this.ctx.destination);
      this.effectsGain.connect(this.ctx.destination);
      return this.ctx;
    },
    exists(file) { return Module.FS.analyzePath('/assets/' + file).exists; },
    // The decoded sound, once, or null when it does not decode (said once a file).
    buffer(file) {
      if (!this.buffers.has(file)) {
        const bytes = Module.FS.readFile('/assets/' + file);
        this.buffers.set(file, this.ctx.decodeAudioData(bytes.slice().buffer).then((buffer) => {
          watch.soundsDecoded++;
          return buffer;
        }, (e) => {
          if (!this.failed.has(file)) {
            this.failed.add(file);
            watch.errors.push('audio: ' + file + ' does not decode: ' + e);
            console.error('[page] sound ' + file + ' does not decode: ' + e);
          }
          return null;
        }));
      }
      return this.buffers.get(file);
    },
    start(track, output, onEnded) {
      // Before the person's first touch the browser holds the sound back: an effect played then
      // would sound late, all at once with the others, when it lets go. Music and loops wait.
      if (!track.loop && output === this.effectsGain && this.ctx.state !== 'running') {
        onEnded();
        return;
      }
      this.buffer(track.file).then((buffer) => {
        if (!buffer || track.paused || track.stopped) return;
        const source = this.ctx.createBufferSource();
        source.buffer = buffer;
        source.loop = track.loop;
        source.playbackRate.value = track.pitch || 1;
        let node = source;
        if (track.gain !== undefined) {
          const gain = this.ctx.createGain();
          gain.gain.value = track.gain;
          node.connect(gain);
          node = gain;
        }
        if (track.pan && this.ctx.createStereoPanner) {
          const panner = this.ctx.createStereoPanner();
          panner.pan.value = track.pan;
          node.connect(panner);
          node = panner;
        }
        node.connect(output);
        source.onended = () => { if (track.source === source && !track.paused) onEnded(); };
        track.source = source;
        track.duration = buffer.duration;
        track.startedAt = this.ctx.currentTime - (track.offset || 0);
        source.start(0, (track.offset || 0) % buffer.duration);
        watch.soundsStarted++;
      });
    },
    halt(track) {
      if (!track.source) return;
      const source = track.source;
      track.source = null;
      try { source.stop(); } catch (e) { /* never started */ }
    },
    pause(track) {
      if (track.paused) return;
      track.paused = true;
      if (track.source) track.offset = (this.ctx.currentTime - track.startedAt) % (track.duration || 1);
      this.halt(track);
    },
    resume(track, output, onEnded) {
      if (!track.paused) return;
      track.paused = false;
      this.start(track, output, onEnded);
    },
    musicEnded(track) {
      if (this.music !== track) return;
      this.music = null;
      Module.ccall('web_music_ended', null, ['string'], [track.file]);
    },
    stopAll() {
      if (this.music) { this.music.stopped = true; this.halt(this.music); this.music = null; }
      for (const e of this.effects.values()) { e.stopped = true; this.halt(e); }
      this.effects.clear();
    },
    call(what, file, id, loop, a, b, c) {
      if (!this.context()) return;
      switch (what) {
        case 'musicPlay': {
          if (this.music) { this.music.stopped = true; this.halt(this.music); }
          const track = { file, loop };
          this.music = track;
          this.start(track, this.musicGain, () => this.musicEnded(track));
          break;
        }
        case 'musicStop':
          if (this.music) { this.music.stopped = true; this.halt(this.music); this.music = null; }
          break;
        case 'musicPause': if (this.music) this.pause(this.music); break;
        case 'musicResume':
          if (this.music) { const t = this.music; this.resume(t, this.musicGain, () => this.musicEnded(t)); }
          break;
        case 'musicVolume': this.musicGain.gain.value = a; break;
        case 'effectPlay': {
          const track = { file, loop, pitch: a, pan: b, gain: c };
          this.effects.set(id, track);
          this.start(track, this.effectsGain, () => this.effects.delete(id));
          break;
        }
        case 'effectStop': {
          const e = this.effects.get(id);
          if (e) { e.stopped = true; this.halt(e); this.effects.delete(id); }
          break;
        }
        case 'effectsStopAll':
          for (const e of this.effects.values()) { e.stopped = true; this.halt(e); }
          this.effects.clear();
          break;
        case 'effectsPause': for (const e of this.effects.values()) this.pause(e); break;
        case 'effectsResume':
          for (const [key, e] of this.effects) this.resume(e, this.effectsGain, () => this.effects.delete(key));
          break;
        case 'effectsVolume': this.effectsGain.gain.value = a; break;
        default: console.error('[page] unknown sound call ' + what);
      }
    },
  };
  // Browsers start sound only after the person has touched the page.
  function unlockAudio() {
    const ctx = sound.context();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
  }

  // --- The pointer, the keys and the tab ----------------------------------------------------
  const down = new Set();
  function touch(phase, e) {
    const r = canvas.getBoundingClientRect();
    const x = (e.clientX - r.left) * canvas.width / r.width;
    const y = (e.clientY - r.top) * canvas.height / r.height;
    Module._web_touch(phase, e.pointerId, x, y);
    e.preventDefault();
  }
  canvas.addEventListener('pointerdown', (e) => {
    unlockAudio();
    if (!running) return;
    down.add(e.pointerId);
    canvas.setPointerCapture(e.pointerId);
    touch(0, e);
  });
  canvas.addEventListener('pointermove', (e) => { if (down.has(e.pointerId)) touch(1, e); });
  canvas.addEventListener('pointerup', (e) => { if (down.delete(e.pointerId)) touch(2, e); });
  canvas.addEventListener('pointercancel', (e) => { if (down.delete(e.pointerId)) touch(3, e); });
  canvas.addEventListener('lostpointercapture', (e) => { if (down.delete(e.pointerId)) touch(3, e); });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  window.addEventListener('keydown', (e) => {
    unlockAudio();
    if (running && (e.key === 'Escape' || e.key === 'Backspace')) {
      Module._web_back();
      e.preventDefault();
    }
  });
  document.addEventListener('visibilitychange', () => {
    if (!running) return;
    if (document.hidden) {
      Module._web_pause();
      if (sound.ctx) sound.ctx.suspend();
    } else {
      Module._web_resume();
      if (sound.ctx) sound.ctx.resume();
      last = null;
    }
  });

  // --- The frames ---------------------------------------------------------------------------
  let running = false;
  let last = null;
  function animationFrame(now) {
    if (!running) return;
    const seconds = last === null ? 1 / 60 : Math.min((now - last) / 1000, 0.25);
    last = now;
    Module._web_frame(seconds, 1);
    watch.frames++;
    requestAnimationFrame(animationFrame);
  }

  // The autoplay runs frames back to back, a batch at a time, and shows a picture a batch.
  const channel = new MessageChannel();
  function autoplayBatch() {
    if (!running) return;
    const until = performance.now() + 30;
    let state = 0;
    let shot = '';
    do {
      Module._web_frame(0, 0);
      watch.frames++;
      state = Module._web_autoplay_state();
      shot = Module.UTF8ToString(Module._web_wanted_shot());
    } while (state === 0 && !shot && performance.now() < until);
    Module._web_frame(0, 1);
    watch.frames++;
    if (shot) {
      Module._web_shot_taken();
      // With ?shots=1 the page waits on each scene's picture until its driver has taken it
      // (pasta.shotTaken()); without, it plays on.
      if (holdForShots && state === 0) {
        watch.shot = shot;
        return;
      }
    }
    watch.autoplay = { state: ['playing', 'done', 'stuck'][Module._web_autoplay_state()],
                       dishes: Module._web_dishes_done(), gameSeconds: Module._web_game_time() };
    if (watch.autoplay.state === 'playing') {
      channel.port2.postMessage(0);
    } else {
      say('Autoplay ' + watch.autoplay.state + ': ' + watch.autoplay.dishes + ' dishes in ' +
          Math.round(watch.autoplay.gameSeconds) + ' s of game time; the game goes on for you.',
          watch.autoplay.state === 'stuck');
      requestAnimationFrame(animationFrame);
    }
  }
  channel.port1.onmessage = autoplayBatch;
  const holdForShots = params.get('shots') === '1';
  watch.shotTaken = () => {
    if (!watch.shot) return;
    watch.shot = '';
    channel.port2.postMessage(0);
  };

  // N frames of a sixtieth of a second, each drawn whole and timed.
  function bench(count) {
    const costs = [];
    if (params.get('whole') === '1') Module._web_redraw_whole(1);
    for (let i = 0; i < count; i++) {
      const t0 = performance.now();
      Module._web_frame(1 / 60, 1);
      costs.push(performance.now() - t0);
    }
    const sorted = costs.slice().sort((x, y) => x - y);
    const totalMs = costs.reduce((x, y) => x + y, 0);
    watch.bench = { frames: count, totalMs, meanMs: totalMs / count, medianMs: sorted[count >> 1],
                    worstMs: sorted[count - 1], screen: canvas.width + 'x' + canvas.height };
    // Said in the console only: the canvas stays as the last frame left it, for a screenshot.
    console.log('[page] bench: ' + count + ' frames at ' + watch.bench.screen + ', ' +
                (watch.bench.totalMs / count).toFixed(3) + ' ms a frame on average');
  }

  function start() {
    let size;
    try {
      size = screenSize();
    } catch (e) {
      say(e.message, true);
      return;
    }
    [canvas.width, canvas.height] = size;
    fit();
    const autoplay = Number(params.get('autoplay') || 0);
    const seed = params.has('seed') ? Number(params.get('seed')) : -1;
    const benchFrames = Number(params.get('bench') || 0);
    if (Module._web_start(size[0], size[1], autoplay, seed) !== 0) {
      say('The game could not start: ' + (watch.errors[watch.errors.length - 1] || 'see the console'), true);
      return;
    }
    say('');
    running = true;
    watch.ready = true;
    if (benchFrames > 0) {
      bench(benchFrames);
      running = false;
    } else if (autoplay > 0) {
      channel.port2.postMessage(0);
    } else {
      requestAnimationFrame(animationFrame);
    }
  }

  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (!running && text) say(text.replace(/\(([\d.]+)\/([\d.]+)\)/, (m, a, b) =>
      '(' + Math.round(100 * a / b) + '%)')); },
    onRuntimeInitialized: start,
    onAbort: (what) => { running = false; say('The game stopped: ' + what, true); },
    page: { present, store, read, host, event, sound },
  };
})();
