// The browser side of the web host: the canvas, the page's input events, WebAudio
// tones, the clock, the Yes/No question, downloads and the file picker. Input is queued here and taken by the
// program's polls; the program yields to the browser through qvx_wait.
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
    // Wheel movement not yet a whole notch, in notches.
    wheelRest: 0,
    // The file the picker chose, until the program takes it.
    picked: null,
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

    // Browsers let a page make sound only after a key or a click on it.
    startAudio: function() {
      var AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return;
      try {
        if (!QVX.audio) QVX.audio = new AudioContextType();
        if (QVX.audio.state === 'suspended') QVX.audio.resume();
      } catch (e) {
        QVX.audio = null;
      }
    },

    // Keys that the page keeps from the browser while it has focus: everything the
    // program reads. F11, F12, the browser's Ctrl+Shift and Meta shortcuts and Ctrl
    // with anything but a letter (zoom) stay the browser's.
    keepsKey: function(event) {
      if (event.key === 'F11' || event.key === 'F12' || event.metaKey) return false;
      if (event.ctrlKey && !event.altKey && (event.shiftKey || !/^[a-zA-Z]$/.test(event.key))) return false;
      return true;
    },

    modifiers: function(event) {
      var altGraph = event.getModifierState && event.getModifierState('AltGraph');
      return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
          (altGraph ? 8 : 0) | (QVX.leftAltHeld ? 16 : 0) | (event.repeat ? 32 : 0);
    },

    onKey: function(event) {
      if (QVX.ended || event.isComposing) return;
      var down = event.type === 'keydown';
      if (event.code === 'AltLeft') QVX.leftAltHeld = down;
      if (down) QVX.startAudio();
      if (QVX.keepsKey(event)) event.preventDefault();
      QVX.push({type: down ? QVX.KeyDown : QVX.KeyUp, x: 0, y: 0, button: 0, modifiers: QVX.modifiers(event),
                code: event.code || '', key: event.key || ''});
    },

    onPointer: function(event) {
      if (QVX.ended) return;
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

    // The wheel in notches: a line-mode wheel moves 3 lines a notch, a pixel-mode
    // one about 100 pixels, a page-mode one a page.
    onWheel: function(event) {
      if (QVX.ended) return;
      event.preventDefault();
      var perNotch = event.deltaMode === 1 ? 3 : event.deltaMode === 2 ? 1 : 100;
      QVX.wheelRest += -event.deltaY / perNotch;
      var notches = QVX.wheelRest > 0 ? Math.floor(QVX.wheelRest) : Math.ceil(QVX.wheelRest);
      if (notches === 0) return;
      QVX.wheelRest -= notches;
      QVX.push({type: QVX.Wheel, x: notches, y: 0, button: 0, modifiers: 0, code: '', key: ''});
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
    window.addEventListener('contextmenu', function(event) { event.preventDefault(); }, true);
    window.addEventListener('beforeunload', QVX.onLeave);
    window.addEventListener('blur', function() {
      QVX.leftAltHeld = false;
      QVX.push({type: QVX.FocusLost, x: 0, y: 0, button: 0, modifiers: 0, code: '', key: ''});
    });
    window.addEventListener('resize', function() {
      QVX.push({type: QVX.Resize, x: 0, y: 0, button: 0, modifiers: 0, code: '', key: ''});
    });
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

  // The page's size: CSS pixels in out[0], out[1]; device pixels in out[2], out[3].
  qvx_viewport: function(out) {
    // The line under the picture keeps its height out of the picture's room.
    var line = document.getElementById('keys');
    var width = window.innerWidth, height = Math.max(1, window.innerHeight - (line ? line.offsetHeight : 0));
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

  // Gives the browser its turn: for `milliseconds`, or until input arrives when
  // wakeOnInput is set. The program's stack is unwound meanwhile (Asyncify).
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
      safeSetTimeout(finish, milliseconds);
    });
  },

  // Local wall-clock seconds since midnight.
  qvx_local_seconds: function() {
    var now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
  },

  // The audio clock in seconds, or -1 while the page may not make sound.
  qvx_audio_time__deps: ['$QVX'],
  qvx_audio_time: function() {
    return QVX.audio && QVX.audio.state === 'running' ? QVX.audio.currentTime : -1;
  },

  // A square wave from `start` for `seconds` on the audio clock.
  qvx_schedule_tone__deps: ['$QVX'],
  qvx_schedule_tone: function(frequencyHz, start, seconds, volume) {
    if (!QVX.audio) return;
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
        } else if (file.size > maxBytes) {
          finish(-2);
        } else {
          file.arrayBuffer().then(function(buffer) {
            QVX.picked = {name: file.name, bytes: new Uint8Array(buffer)};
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

  // Copies the picked file's bytes and name into the program's memory and lets go of them.
  qvx_take_picked_file__deps: ['$QVX'],
  qvx_take_picked_file: function(bytes, name, nameSize) {
    if (!QVX.picked) return;
    HEAPU8.set(QVX.picked.bytes, bytes);
    stringToUTF8(QVX.picked.name, name, nameSize);
    QVX.picked = null;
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
  qvx_set_title: function(title) {
    var text = UTF8ToString(title);
    document.title = text;
    var line = document.getElementById('keys');
    if (line) line.textContent = text;
  },

  // The program has ended: the page says so and offers to start it again.
  qvx_ended__deps: ['$QVX'],
  qvx_ended: function(message) {
    QVX.ended = true;
    QVX.events.length = 0;
    if (QVX.audio) {
      try { QVX.audio.close(); } catch (e) {}
    }
    if (typeof Module['onProgramEnded'] === 'function') Module['onProgramEnded'](UTF8ToString(message));
  },
});
