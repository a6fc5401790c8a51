// The browser side of the web host: the canvas, the page's input events (keys, the
// pointer, the wheel, touch keys, dropped files), WebAudio tones, the clock, the
// Yes/No question, the clipboard, links that carry a desktop, downloads and the file
// picker. Input is queued here and taken by the program's polls; the program yields
// to the browser through qvx_wait.
mergeInto(LibraryManager.library, {
  $QVX: {
    canvas: null,
    context: null,
    image: null,
    events: [],
    wake: null,  // ends a wait early when input arrives
    audio: null,
    leftAltHeld: false,
    ended: false,  // after the program's end the page's own controls take the keys
    // Event types, as the web host numbers them.
    KeyDown: 1,
    KeyUp: 2,
    PointerMove: 3,
    PointerDown: 4,
    PointerUp: 5,
    FocusLost: 6,
    Resize: 7,
    Wheel: 8,
    Drop: 9,
    // Wheel movement not yet a whole notch, in thirds of a pixel (a line is 100
    // thirds, a notch 300), so that deltas of a few pixels add up exactly.
    wheelRest: 0,
    wheelNotch: 300,
    // The file the picker chose, until the program takes it.
    picked: null,
    // The last file dropped on the page ({name, bytes} or {name, tooLarge}), until
    // the program opens it.
    dropped: null,
    // The desktop that the page's address carries after #desktop=: a promise of its
    // bytes, null when the address carries none.
    link: null,
    // The audio context is suspended after this long without a tone, and resumed
    // for the next one.
    silenceMs: 3000,
    silenceTimer: null,
    resting: false,  // suspended by the page for silence, not by the browser
    waking: false,   // resumed for a tone, not yet running
    // At most this many events wait; more are dropped, as a full keyboard buffer did.
    maxEvents: 1024,
    // The kept desktop: the desktop file's text in local storage under this key.
    storageKey: 'quorvantix.desktop',
    kept: null,   // the text last kept this session, null before the first change
    saved: null,  // the text last saved with F2, opened, or restored
    storageFailed: false,
    // Leaving the page asks first while the desktop differs from the one saved. Once
    // the program has ended its desktop is kept, and the next visit opens it again.
    onLeave: function(event) {
      if (QVX.ended || QVX.kept === null || QVX.kept === QVX.saved) return;
      event.preventDefault();
      event.returnValue = '';
    },

    push: function(event) {
      if (QVX.events.length < QVX.maxEvents) QVX.events.push(event);
      if (QVX.wake) {
        var wake = QVX.wake;
        QVX.wake = null;
        wake();
      }
    },

    // Browsers let a page make sound only after a key or a click on it. The context
    // is made then; while it rests in a silence the next tone wakes it.
    startAudio: function() {
      var AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return;
      try {
        if (!QVX.audio) {
          QVX.audio = new AudioContextType();
          QVX.restSoon(0);
        }
        if (QVX.audio.state === 'suspended' && !QVX.resting) QVX.audio.resume();
      } catch (e) {
        QVX.audio = null;
      }
    },

    // Suspends the audio context after silenceMs with no tone to play after
    // `afterSeconds` on its clock, so that an idle page costs the audio service nothing.
    restSoon: function(afterSeconds) {
      if (QVX.silenceTimer !== null) clearTimeout(QVX.silenceTimer);
      var audio = QVX.audio;
      var delay = Math.max(0, (afterSeconds - audio.currentTime) * 1000) + QVX.silenceMs;
      QVX.silenceTimer = setTimeout(function() {
        QVX.silenceTimer = null;
        if (QVX.audio !== audio || audio.state !== 'running') return;
        QVX.resting = true;
        audio.suspend().catch(function() {});
      }, delay);
    },

    // Wakes a resting audio context for a tone; its clock stands still meanwhile,
    // so the tone scheduled on it plays as soon as it runs.
    wakeAudio: function() {
      if (!QVX.resting || QVX.waking) return;
      QVX.waking = true;
      var audio = QVX.audio;
      var woken = function() {
        if (QVX.audio !== audio) return;
        QVX.waking = false;
        QVX.resting = audio.state !== 'running';
      };
      audio.resume().then(woken, woken);
    },

    // Keys that the page keeps from the browser: those the program reads and that a
    // browser would act on. Every other key and chord (reload, the address bar,
    // find, print, history, zoom, the browser's function keys) is the browser's;
    // the program still sees it as a key. Function keys the program uses are named
    // in keptKeys.
    keptKeys: {
      'Tab': 1, 'Backspace': 1, 'ArrowUp': 1, 'ArrowDown': 1, 'ArrowLeft': 1, 'ArrowRight': 1,
      'Home': 1, 'End': 1, 'PageUp': 1, 'PageDown': 1, 'Insert': 1, 'Delete': 1, 'Escape': 1,
      'Enter': 1, ' ': 1, 'F2': 1, 'F3': 1, 'F4': 1, 'F5': 1, 'F8': 1,
    },
    keepsKey: function(event) {
      if (event.metaKey) return false;
      var key = event.key || '';
      var oneCharacter = key.length > 0 && key.length <= 2 && Array.from(key).length === 1;
      var altGraph = event.getModifierState && event.getModifierState('AltGraph');
      if (event.ctrlKey && !event.altKey) {
        // Ctrl+C and Ctrl+V copy and paste the equations; Ctrl+Z undoes, Ctrl+Y and
        // Ctrl+Shift+Z redo.
        var letter = key.toLowerCase();
        if (event.shiftKey) return letter === 'z';
        return letter === 'c' || letter === 'v' || letter === 'z' || letter === 'y';
      }
      if (event.altKey && !altGraph) {
        // Alt+Enter toggles full screen; Alt and the keypad's digits type a code.
        return event.code === 'Enter' || event.code === 'NumpadEnter' || /^Numpad[0-9]$/.test(event.code || '');
      }
      return QVX.keptKeys.hasOwnProperty(key) || oneCharacter;
    },

    modifiers: function(event) {
      var altGraph = event.getModifierState && event.getModifierState('AltGraph');
      return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
          (altGraph ? 8 : 0) | (QVX.leftAltHeld ? 16 : 0) | (event.repeat ? 32 : 0);
    },

    onKey: function(event) {
      if (QVX.ended || event.isComposing) return;
      // An on-screen keyboard names no key: what it types comes as input (onTyped).
      if (event.target === QVX.touchInput && (event.key === 'Unidentified' || event.key === 'Process')) return;
      var down = event.type === 'keydown';
      if (event.code === 'AltLeft') QVX.leftAltHeld = down;
      if (down) QVX.startAudio();
      if (QVX.keepsKey(event)) event.preventDefault();
      QVX.push({type: down ? QVX.KeyDown : QVX.KeyUp, x: 0, y: 0, button: 0, modifiers: QVX.modifiers(event),
                code: event.code || '', key: event.key || ''});
    },

    // A key of the touch bar or the on-screen keyboard, pressed and released.
    pushKey: function(code, key) {
      QVX.startAudio();
      QVX.push({type: QVX.KeyDown, x: 0, y: 0, button: 0, modifiers: 0, code: code, key: key});
      QVX.push({type: QVX.KeyUp, x: 0, y: 0, button: 0, modifiers: 0, code: code, key: key});
    },

    // What the on-screen keyboard types into the hidden input, as keys; the input
    // itself stays empty.
    onTyped: function(event) {
      if (QVX.ended) return;
      var type = event.inputType || '';
      if (type === 'deleteContentBackward') {
        QVX.pushKey('Backspace', 'Backspace');
      } else if (type === 'insertLineBreak' || type === 'insertParagraph') {
        QVX.pushKey('Enter', 'Enter');
      } else if (typeof event.data === 'string') {
        Array.from(event.data).forEach(function(character) {
          if (character === '\n') QVX.pushKey('Enter', 'Enter');
          else QVX.pushKey('', character);
        });
      }
      event.preventDefault();
      QVX.touchInput.value = '';
    },

    // Whether an event comes from the page's own controls around the picture.
    onControls: function(event) {
      return !!(QVX.touchBar && event.target && QVX.touchBar.contains(event.target));
    },

    onPointer: function(event) {
      if (QVX.ended || QVX.onControls(event)) return;
      var type = event.type === 'pointermove' ? QVX.PointerMove :
                 event.type === 'pointerdown' ? QVX.PointerDown : QVX.PointerUp;
      if (type === QVX.PointerDown) {
        QVX.startAudio();
        // The drag goes on when the pointer leaves the canvas, as in a window.
        if (event.target === QVX.canvas && QVX.canvas.setPointerCapture) {
          try { QVX.canvas.setPointerCapture(event.pointerId); } catch (e) {}
        }
        if (QVX.canvas.focus) QVX.canvas.focus({preventScroll: true});
      }
      if (type !== QVX.PointerMove) event.preventDefault();
      QVX.push({type: type, x: Math.floor(event.clientX), y: Math.floor(event.clientY), button: event.button,
                modifiers: 0, code: '', key: ''});
    },

    // The wheel in notches: a pixel-mode wheel turns a notch every 100 pixels, a
    // line-mode one every 3 lines, a page-mode one every page. Ctrl+wheel (and a
    // touchpad's pinch) zooms the page: the browser's.
    onWheel: function(event) {
      if (QVX.ended || event.ctrlKey) return;
      event.preventDefault();
      var thirds = event.deltaMode === 1 ? 100 : event.deltaMode === 2 ? QVX.wheelNotch : 3;
      QVX.wheelRest += Math.round(-event.deltaY * thirds);
      var notches = Math.trunc(QVX.wheelRest / QVX.wheelNotch);
      if (notches === 0) return;
      QVX.wheelRest -= notches * QVX.wheelNotch;
      QVX.push({type: QVX.Wheel, x: notches, y: 0, button: 0, modifiers: 0, code: '', key: ''});
    },

    // A file dropped on the page opens as F3 opens one; of several, the first.
    onDragOver: function(event) {
      if (QVX.ended || !event.dataTransfer) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    },
    onDrop: function(event) {
      if (QVX.ended || !event.dataTransfer) return;
      event.preventDefault();
      var file = event.dataTransfer.files && event.dataTransfer.files[0];
      if (!file) return;
      var arrived = function(dropped) {
        QVX.dropped = dropped;
        QVX.push({type: QVX.Drop, x: 0, y: 0, button: 0, modifiers: 0, code: '', key: file.name.slice(0, 30)});
      };
      // More than the program takes is never read.
      if (file.size > QVX.largestFile) {
        arrived({name: file.name, tooLarge: true});
        return;
      }
      file.arrayBuffer().then(function(buffer) {
        arrived({name: file.name, bytes: new Uint8Array(buffer)});
      }, function() {
        arrived({name: file.name, bytes: null});
      });
    },
    largestFile: 1 << 20,

    // Text to the clipboard; a promise of whether it went there. Without the
    // asynchronous clipboard (a page not served securely) a hidden text box is copied.
    writeClipboard: function(text) {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        return navigator.clipboard.writeText(text).then(function() { return true; }, function() {
          return QVX.copyWithTextBox(text);
        });
      }
      return Promise.resolve(QVX.copyWithTextBox(text));
    },
    copyWithTextBox: function(text) {
      var box = document.createElement('textarea');
      box.value = text;
      box.style.position = 'fixed';
      box.style.opacity = '0';
      document.body.appendChild(box);
      box.select();
      var copied = false;
      try { copied = document.execCommand('copy'); } catch (e) {}
      box.remove();
      if (QVX.canvas) QVX.canvas.focus({preventScroll: true});
      return copied;
    },

    // base64url of bytes, without padding, and back.
    base64url: function(bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    },
    fromBase64url: function(code) {
      var text = atob(code.replace(/-/g, '+').replace(/_/g, '/'));
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      return bytes;
    },
    // Bytes through a compression stream ('deflate-raw'), as a promise of bytes.
    transform: function(bytes, stream) {
      var output = new Blob([bytes]).stream().pipeThrough(stream);
      return new Response(output).arrayBuffer().then(function(buffer) { return new Uint8Array(buffer); });
    },
    // The desktop in the page's address: bytes, or a rejection when it is damaged.
    readLink: function(fragment) {
      try {
        return QVX.transform(QVX.fromBase64url(fragment), new DecompressionStream('deflate-raw'));
      } catch (e) {
        return Promise.reject(e);
      }
    },

    // On a touch screen, a bar below the picture with the keys a user needs and a
    // Keyboard button that brings up the on-screen keyboard through a hidden input.
    touchBar: null,
    touchInput: null,
    openTouchBar: function() {
      var bar = document.getElementById('touch-keys');
      var input = document.getElementById('touch-input');
      var touch = (navigator.maxTouchPoints || 0) > 0 ||
          (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches);
      if (!bar || !input || !touch) return;
      QVX.touchBar = bar;
      QVX.touchInput = input;
      bar.querySelectorAll('button[data-code]').forEach(function(button) {
        button.addEventListener('click', function() {
          QVX.pushKey(button.dataset.code, button.dataset.code);
        });
      });
      var keyboard = document.getElementById('touch-keyboard');
      if (keyboard) {
        keyboard.addEventListener('click', function() {
          input.value = '';
          input.focus({preventScroll: true});
        });
      }
      input.addEventListener('beforeinput', QVX.onTyped);
      bar.hidden = false;
    },

    // The line under the picture keeps to the picture's width: where the picture is
    // narrower than the line's text (on a phone), the text is made smaller to fit.
    fitKeysLine: function() {
      var line = document.getElementById('keys');
      if (!line) return;
      line.style.fontSize = '';
      var width = line.clientWidth;
      var needed = line.scrollWidth;
      if (width > 0 && needed > width) {
        var size = parseFloat(window.getComputedStyle(line).fontSize) || 15;
        line.style.fontSize = Math.floor(size * width / needed * 10) / 10 + 'px';
      }
    },

    // Offers a Blob as a download of that name.
    download: function(blob, name) {
      var url = URL.createObjectURL(blob);
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.style.display = 'none';
      document.body.appendChild(link);
      link.click();
      link.remove();
      // The download has taken the bytes by then.
      setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    },
  },

  // Finds the canvas and starts listening; 0 when the page has no canvas to draw on.
  qvx_open__deps: ['$QVX'],
  qvx_open: function() {
    var canvas = document.getElementById('screen');
    if (!canvas || !canvas.getContext) return 0;
    var context = canvas.getContext('2d', {alpha: false});
    if (!context) return 0;
    QVX.canvas = canvas;
    QVX.context = context;
    context.imageSmoothingEnabled = false;
    window.addEventListener('keydown', QVX.onKey, true);
    window.addEventListener('keyup', QVX.onKey, true);
    window.addEventListener('pointermove', QVX.onPointer, true);
    window.addEventListener('pointerdown', QVX.onPointer, true);
    window.addEventListener('pointerup', QVX.onPointer, true);
    window.addEventListener('pointercancel', QVX.onPointer, true);
    window.addEventListener('wheel', QVX.onWheel, {capture: true, passive: false});
    window.addEventListener('dragover', QVX.onDragOver, true);
    window.addEventListener('drop', QVX.onDrop, true);
    window.addEventListener('contextmenu', function(event) { event.preventDefault(); }, true);
    window.addEventListener('beforeunload', QVX.onLeave);
    window.addEventListener('blur', function() {
      QVX.leftAltHeld = false;
      QVX.push({type: QVX.FocusLost, x: 0, y: 0, button: 0, modifiers: 0, code: '', key: ''});
    });
    var resized = function() {
      QVX.push({type: QVX.Resize, x: 0, y: 0, button: 0, modifiers: 0, code: '', key: ''});
    };
    window.addEventListener('resize', resized);
    window.addEventListener('orientationchange', resized);
    // Full screen takes Esc for itself unless the page holds the key (Chromium):
    // then a press reaches the program and holding Esc leaves full screen.
    document.addEventListener('fullscreenchange', function() {
      if (!navigator.keyboard || !navigator.keyboard.lock) return;
      if (document.fullscreenElement) navigator.keyboard.lock(['Escape']).catch(function() {});
      else navigator.keyboard.unlock();
    });
    QVX.openTouchBar();
    var fragment = location.hash.match(/^#desktop=([A-Za-z0-9_-]*)$/);
    if (location.hash.indexOf('#desktop=') === 0) {
      QVX.link = fragment ? QVX.readLink(fragment[1]) : Promise.reject(new Error('not base64url'));
      QVX.link.catch(function() {});
    }
    var loading = document.getElementById('loading');
    if (loading) loading.hidden = true;
    canvas.hidden = false;
    canvas.focus({preventScroll: true});
    return 1;
  },

  // Whether the machine has a pointing device at all.
  qvx_has_pointer: function() {
    return window.matchMedia && window.matchMedia('(any-pointer: none)').matches ? 0 : 1;
  },

  // The room for the picture: CSS pixels in out[0], out[1]; device pixels in out[2],
  // out[3]. It is the layout viewport (which a wide canvas cannot widen, as it
  // widens window.innerWidth on a phone), less the touch bar below it.
  qvx_viewport__deps: ['$QVX'],
  qvx_viewport: function(out) {
    var root = document.documentElement;
    var width = root.clientWidth || window.innerWidth;
    var height = root.clientHeight || window.innerHeight;
    if (QVX.touchBar && !QVX.touchBar.hidden) height -= QVX.touchBar.offsetHeight;
    // The line under the picture keeps its height out of the picture's room.
    var line = document.getElementById('keys');
    if (line && !line.hidden) height -= line.offsetHeight;
    height = Math.max(1, height);
    var ratio = window.devicePixelRatio || 1;
    HEAP32[out >> 2] = width;
    HEAP32[(out >> 2) + 1] = height;
    HEAP32[(out >> 2) + 2] = Math.round(width * ratio);
    HEAP32[(out >> 2) + 3] = Math.round(height * ratio);
  },

  // Places the canvas on the page, in device pixels.
  qvx_place_canvas__deps: ['$QVX'],
  qvx_place_canvas: function(x, y, width, height) {
    var ratio = window.devicePixelRatio || 1;
    var style = QVX.canvas.style;
    style.left = (x / ratio) + 'px';
    style.top = (y / ratio) + 'px';
    style.width = (width / ratio) + 'px';
    style.height = (height / ratio) + 'px';
    var line = document.getElementById('keys');
    if (line) {
      line.style.left = style.left;
      line.style.top = ((y + height) / ratio) + 'px';
      line.style.width = style.width;
      QVX.fitKeysLine();
    }
  },

  // Shows 640 x 350 RGBA texels from the program's memory.
  qvx_present__deps: ['$QVX'],
  qvx_present: function(texels, width, height) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, texels, width * height * 4);
    QVX.context.putImageData(new ImageData(bytes, width, height), 0, 0);
  },

  qvx_set_pointer_visible__deps: ['$QVX'],
  qvx_set_pointer_visible: function(visible) {
    QVX.canvas.style.cursor = visible ? 'default' : 'none';
  },

  // The type of the first queued event, 0 when none is waiting.
  qvx_peek_event__deps: ['$QVX'],
  qvx_peek_event: function() {
    return QVX.events.length > 0 ? QVX.events[0].type : 0;
  },

  // Takes the first queued event into the web host's event record; its type, or 0.
  qvx_take_event__deps: ['$QVX'],
  qvx_take_event: function(record, textSize) {
    var event = QVX.events.shift();
    if (!event) return 0;
    var ints = record >> 2;
    HEAP32[ints] = event.type;
    HEAP32[ints + 1] = event.x;
    HEAP32[ints + 2] = event.y;
    HEAP32[ints + 3] = event.button;
    HEAP32[ints + 4] = event.modifiers;
    stringToUTF8(event.code, record + 20, textSize);
    stringToUTF8(event.key, record + 20 + textSize, textSize);
    return event.type;
  },

  qvx_clear_events__deps: ['$QVX'],
  qvx_clear_events: function() {
    QVX.events.length = 0;
  },

  // Gives the browser its turn: for `milliseconds` (no time limit when negative),
  // or until input arrives when wakeOnInput is set. The program's stack is unwound
  // meanwhile (Asyncify).
  qvx_wait__deps: ['$QVX', '$safeSetTimeout'],
  qvx_wait: function(milliseconds, wakeOnInput) {
    Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      var finish = function() {
        if (done) return;
        done = true;
        QVX.wake = null;
        wakeUp();
      };
      if (wakeOnInput) {
        if (QVX.events.length > 0) {
          finish();
          return;
        }
        QVX.wake = finish;
      }
      if (milliseconds >= 0 || !wakeOnInput) safeSetTimeout(finish, Math.max(milliseconds, 0));
    });
  },

  // Local wall-clock seconds since midnight.
  qvx_local_seconds: function() {
    var now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
  },

  // The audio clock in seconds, or -1 while the page may not make sound. A context
  // resting in a silence counts: its clock goes on when the next tone wakes it.
  qvx_audio_time__deps: ['$QVX'],
  qvx_audio_time: function() {
    if (!QVX.audio) return -1;
    return QVX.audio.state === 'running' || QVX.resting ? QVX.audio.currentTime : -1;
  },

  // A square wave from `start` for `seconds` on the audio clock.
  qvx_schedule_tone__deps: ['$QVX'],
  qvx_schedule_tone: function(frequencyHz, start, seconds, volume) {
    if (!QVX.audio) return;
    QVX.wakeAudio();
    QVX.restSoon(start + seconds);
    try {
      var oscillator = QVX.audio.createOscillator();
      var gain = QVX.audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = frequencyHz;
      gain.gain.value = volume;
      oscillator.connect(gain);
      gain.connect(QVX.audio.destination);
      oscillator.start(start);
      oscillator.stop(start + seconds);
    } catch (e) {
      // A frequency the browser refuses (beyond half its sample rate) goes unheard.
    }
  },

  qvx_fullscreen: function() {
    if (document.fullscreenElement) {
      if (document.exitFullscreen) document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function() {});
    }
  },

  // The question box: OK answers Yes, Cancel No.
  qvx_confirm: function(prompt, title) {
    return window.confirm(UTF8ToString(title) + '\n\n' + UTF8ToString(prompt)) ? 1 : 0;
  },

  // Keeps the desktop's text (`size` bytes of UTF-8) in local storage, or with
  // `saved` set notes that it is in a file too. A storage that refuses it (private
  // browsing, full) is reported once in the console.
  qvx_keep_desktop__deps: ['$QVX'],
  qvx_keep_desktop: function(text, size, saved) {
    var desktop = new TextDecoder().decode(HEAPU8.subarray(text, text + size));
    if (saved) {
      QVX.saved = desktop;
      return;
    }
    QVX.kept = desktop;
    try {
      window.localStorage.setItem(QVX.storageKey, desktop);
    } catch (e) {
      if (!QVX.storageFailed) console.error('quorvantix: cannot keep the desktop in local storage: ' + e);
      QVX.storageFailed = true;
    }
  },

  // The kept desktop's size in bytes of UTF-8, -1 when none is kept; its bytes are
  // then taken with qvx_take_kept_desktop.
  qvx_kept_desktop_size__deps: ['$QVX'],
  qvx_kept_desktop_size: function() {
    var desktop = null;
    try {
      desktop = window.localStorage.getItem(QVX.storageKey);
    } catch (e) {
      desktop = null;
    }
    if (desktop === null) return -1;
    QVX.keptBytes = new TextEncoder().encode(desktop);
    return QVX.keptBytes.length;
  },
  qvx_take_kept_desktop__deps: ['$QVX'],
  qvx_take_kept_desktop: function(bytes) {
    HEAPU8.set(QVX.keptBytes, bytes);
    QVX.keptBytes = null;
  },

  // Offers `size` bytes of the program's memory as a download.
  qvx_download__deps: ['$QVX'],
  qvx_download: function(name, bytes, size, type) {
    var copy = HEAPU8.slice(bytes, bytes + size);
    QVX.download(new Blob([copy], {type: UTF8ToString(type)}), UTF8ToString(name));
  },

  // Lets the user pick a file with the browser's picker and reads it; the program
  // waits meanwhile. Its size, or -1 when none was chosen, -2 when it is longer than
  // maxBytes, -3 when it cannot be read, -4 when the browser shows no picker (a page
  // may open one only just after a key or a click).
  qvx_pick_file__deps: ['$QVX'],
  qvx_pick_file: function(maxBytes) {
    return Asyncify.handleSleep(function(wakeUp) {
      QVX.picked = null;
      if (navigator.userActivation && !navigator.userActivation.isActive) {
        wakeUp(-4);
        return;
      }
      var input = document.createElement('input');
      input.type = 'file';
      input.style.display = 'none';
      var done = false;
      // A browser may leave the picker unshown without a word; keys reach the page
      // only then, and the first one gives up waiting, as a cancel does.
      var giveUp = function() { finish(-1); };
      var finish = function(result) {
        if (done) return;
        done = true;
        window.removeEventListener('keydown', giveUp, true);
        input.remove();
        wakeUp(result);
      };
      window.addEventListener('keydown', giveUp, true);
      input.addEventListener('cancel', function() { finish(-1); });
      input.addEventListener('change', function() {
        var file = input.files && input.files[0];
        if (!file) {
          finish(-1);
          return;
        }
        // The name is kept also when the file cannot be opened: the report names it.
        QVX.picked = {name: file.name, bytes: null};
        if (file.size > maxBytes) {
          finish(-2);
        } else {
          file.arrayBuffer().then(function(buffer) {
            QVX.picked.bytes = new Uint8Array(buffer);
            finish(buffer.byteLength);
          }, function() { finish(-3); });
        }
      });
      document.body.appendChild(input);
      try {
        input.click();
      } catch (e) {
        finish(-4);
      }
    });
  },

  // The picked file's name in UTF-8 with its terminating 0: the buffer it needs.
  qvx_picked_name_size__deps: ['$QVX'],
  qvx_picked_name_size: function() {
    return QVX.picked ? lengthBytesUTF8(QVX.picked.name) + 1 : 1;
  },

  // Copies the picked file's name, and its bytes when `bytes` is not 0, into the
  // program's memory and lets go of them.
  qvx_take_picked_file__deps: ['$QVX'],
  qvx_take_picked_file: function(bytes, name, nameSize) {
    if (!QVX.picked) return;
    if (bytes && QVX.picked.bytes) HEAPU8.set(QVX.picked.bytes, bytes);
    stringToUTF8(QVX.picked.name, name, nameSize);
    QVX.picked = null;
  },

  // The dropped file becomes the picked one, as if the picker had chosen it: its
  // size, or -2 when it is longer than maxBytes, -3 when it cannot be read.
  qvx_take_dropped_file__deps: ['$QVX'],
  qvx_take_dropped_file: function(maxBytes) {
    var dropped = QVX.dropped;
    QVX.dropped = null;
    if (!dropped) return -1;
    QVX.picked = {name: dropped.name, bytes: dropped.bytes || null};
    if (dropped.tooLarge || (dropped.bytes && dropped.bytes.length > maxBytes)) return -2;
    return dropped.bytes ? dropped.bytes.length : -3;
  },

  // Whether the page's address carries a desktop (#desktop=).
  qvx_has_link__deps: ['$QVX'],
  qvx_has_link: function() {
    return QVX.link ? 1 : 0;
  },

  // The address's desktop becomes the picked file once it is decoded: its size, -2
  // when it is longer than maxBytes, -5 when the link is damaged.
  qvx_take_link__deps: ['$QVX'],
  qvx_take_link: function(maxBytes) {
    return Asyncify.handleSleep(function(wakeUp) {
      var link = QVX.link;
      QVX.link = null;
      if (!link) {
        wakeUp(-1);
        return;
      }
      link.then(function(bytes) {
        QVX.picked = {name: '', bytes: bytes};
        wakeUp(bytes.length > maxBytes ? -2 : bytes.length);
      }, function() { wakeUp(-5); });
    });
  },

  // The value of ?NAME=VALUE in the page's address as a new UTF-8 string for the
  // program to free; 0 when the address has none.
  qvx_page_parameter__deps: ['$stringToNewUTF8'],
  qvx_page_parameter: function(name) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value === null ? 0 : stringToNewUTF8(value);
  },

  // The clipboard's text as a new UTF-8 string for the program to free; 0 when the
  // browser gives none. A key pressed meanwhile (a permission prompt left open)
  // gives up waiting.
  qvx_read_clipboard__deps: ['$stringToNewUTF8'],
  qvx_read_clipboard: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      var finish = function(text) {
        if (done) return;
        done = true;
        window.removeEventListener('keydown', giveUp, true);
        wakeUp(text ? stringToNewUTF8(text) : 0);
      };
      var giveUp = function() { finish(''); };
      if (!navigator.clipboard || !navigator.clipboard.readText) {
        finish('');
        return;
      }
      window.addEventListener('keydown', giveUp, true);
      navigator.clipboard.readText().then(finish, function() { finish(''); });
    });
  },

  // Puts UTF-8 text from the program on the clipboard: 1 when it went there.
  qvx_write_clipboard__deps: ['$QVX'],
  qvx_write_clipboard: function(text) {
    var copy = UTF8ToString(text);
    return Asyncify.handleSleep(function(wakeUp) {
      QVX.writeClipboard(copy).then(function(copied) { wakeUp(copied ? 1 : 0); });
    });
  },

  // Makes the page's address with the desktop's text deflated and base64url-coded
  // after #desktop=, and puts it on the clipboard: its length, or -1 when it could
  // not be made or copied.
  qvx_copy_link__deps: ['$QVX'],
  qvx_copy_link: function(bytes, size) {
    var text = HEAPU8.slice(bytes, bytes + size);
    return Asyncify.handleSleep(function(wakeUp) {
      var address;
      try {
        address = location.href.split('#')[0] + '#desktop=';
        QVX.transform(text, new CompressionStream('deflate-raw')).then(function(deflated) {
          address += QVX.base64url(deflated);
          return QVX.writeClipboard(address);
        }).then(function(copied) {
          wakeUp(copied ? address.length : -1);
        }, function() { wakeUp(-1); });
      } catch (e) {
        wakeUp(-1);
      }
    });
  },

  // Encodes RGBA pixels as a PNG with the browser's canvas and offers it as a
  // download; the program waits for the encoding. 1 when offered, 0 when not.
  qvx_save_picture__deps: ['$QVX'],
  qvx_save_picture: function(name, rgba, width, height) {
    return Asyncify.handleSleep(function(wakeUp) {
      try {
        var canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        var pixels = new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4).buffer);
        canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
        var fileName = UTF8ToString(name);
        canvas.toBlob(function(blob) {
          if (!blob) {
            wakeUp(0);
            return;
          }
          QVX.download(blob, fileName);
          wakeUp(1);
        }, 'image/png');
      } catch (e) {
        wakeUp(0);
      }
    });
  },

  // The window's title: the page's, and the line under the picture.
  qvx_set_title__deps: ['$QVX'],
  qvx_set_title: function(title) {
    var text = UTF8ToString(title);
    document.title = text;
    var line = document.getElementById('keys');
    if (line) {
      line.textContent = text;
      QVX.fitKeysLine();
    }
  },

  // The program has ended: the page says so and offers to start it again.
  qvx_ended__deps: ['$QVX'],
  qvx_ended: function(message) {
    QVX.ended = true;
    QVX.events.length = 0;
    if (QVX.silenceTimer !== null) clearTimeout(QVX.silenceTimer);
    if (QVX.audio) {
      try { QVX.audio.close(); } catch (e) {}
    }
    if (typeof Module['onProgramEnded'] === 'function') Module['onProgramEnded'](UTF8ToString(message));
  },
});
