// The page's side of the web front end (WebFrontend.cpp): the window, its controls and the
// boxes, as HTML. Every text goes in as text (textContent), never as markup.
var SzablonyPage = (function () {
  'use strict';
  // The design font's stand-in: Arial's metrics, under the names systems give them.
  var fontFamily = '"Liberation Sans", Arimo, Arial, Helvetica, sans-serif';
  var client = null;          // the window's client area, where the controls go
  var buttons = [];           // by the id the program gives them
  var pressed = null;         // resolves the program's wait for a press, while it waits
  var menu = null;            // a button's menu, while it is open
  var longPressed = false;    // a long press has just shown a lesson: its click is not a press
  // The lesson shown: its sections (each a map from line numbers to their elements), the line
  // being written and the line marked.
  var lesson = { sections: [], line: null, marked: null };
  // Where a box stands over the lesson's marked line (a narrow screen, the lesson under the
  // window), the lesson or the page scrolls so that line shows just above the box, or else
  // just below it; where neither can scroll far enough, the scroll is left as it was.
  function uncover(line, box) {
    if (!line) return;
    function covered() {
      var l = line.getBoundingClientRect(), b = box.getBoundingClientRect();
      return l.bottom > b.top && l.top < b.bottom;
    }
    if (!covered()) return;
    var l = line.getBoundingClientRect(), b = box.getBoundingClientRect();
    var moves = [l.bottom - b.top + 8, l.top - b.bottom - 8];
    var scrollers = [line.closest('.lesson-body'), document.scrollingElement];
    for (var i = 0; i < scrollers.length; ++i) {
      var scroller = scrollers[i];
      if (!scroller) continue;
      var before = scroller.scrollTop;
      for (var j = 0; j < moves.length; ++j) {
        scroller.scrollTop = before + moves[j];
        if (!covered()) return;
      }
      scroller.scrollTop = before;
    }
  }

  var tokenClasses = ['plain', 'keyword', 'type', 'name', 'string', 'number', 'comment',
                      'preprocessor', 'operator'];

  // A message's key in the catalogues: FNV-1a (32 bits) over its UTF-16 code units, in base 36,
  // as tools/i18n/page_words.py writes it.
  function key(msgid) {
    var value = 0x811c9dc5;
    for (var i = 0; i < msgid.length; ++i) value = Math.imul(value ^ msgid.charCodeAt(i), 16777619);
    return (value >>> 0).toString(36);
  }

  // One of the program's own words in the browser's language, from the catalogues
  // (SzablonyWords, written from po/*.po), or the English it is given; each %1 to %9 replaced
  // by the argument of that number.
  function Tr(msgid) {
    var words = typeof SzablonyWords !== 'undefined' ? SzablonyWords : {};
    var language = (navigator.language || '').toLowerCase().split('-')[0];
    var text = (words[language] && words[language][key(msgid)]) || msgid;
    var args = Array.prototype.slice.call(arguments, 1);
    return text.replace(/%([1-9%])/g, function (all, n) {
      if (n === '%') return '%';
      return Number(n) <= args.length ? String(args[Number(n) - 1]) : all;
    });
  }

  // Whether the pointer is a finger: the page is then made for touch.
  function coarse() {
    return !!(window.matchMedia && matchMedia('(pointer: coarse)').matches);
  }
  // Under a finger, the window is drawn larger, its layout the form's, until its smallest
  // button is as tall as a finger needs (44 pixels, as the platforms' guidelines ask).
  var touchSize = 44;
  function fitForTouch() {
    var frame = document.getElementById('window');
    if (!frame || !coarse()) return;
    var least = Infinity;
    buttons.forEach(function (b) { least = Math.min(least, b.offsetHeight, b.offsetWidth); });
    if (least > 0 && least < touchSize) frame.style.zoom = String(touchSize / least);
  }

  // The decimal separator of the browser's language, as a character code; a full stop where
  // none of one ASCII character can be read. Read once: the first look costs.
  var separatorCode = null;
  function readSeparator() {
    var separator = '.';
    try {
      var parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
      for (var i = 0; i < parts.length; ++i) {
        if (parts[i].type === 'decimal' && parts[i].value.length === 1 &&
            parts[i].value.charCodeAt(0) < 128) separator = parts[i].value;
      }
    } catch (e) {
      // An unknown or malformed language: the full stop.
    }
    return separator.charCodeAt(0);
  }

  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // Answers the program's wait: with a button's id times two, plus one for its lesson.
  function answer(code) {
    if (!pressed) return;  // a handler is running: its boxes come first
    var resolve = pressed;
    pressed = null;
    document.body.setAttribute('data-state', 'running');
    resolve(code);
  }

  function closeMenu() {
    if (menu) menu.remove();
    menu = null;
  }

  // A button's menu, at the mouse: the one entry shows its lesson.
  function openMenu(id, x, y) {
    closeMenu();
    menu = element('div', 'menu');
    menu.setAttribute('role', 'menu');
    var item = element('button', 'menu-item', Tr('Show code'));
    item.type = 'button';
    item.setAttribute('role', 'menuitem');
    item.addEventListener('click', function () {
      closeMenu();
      buttons[id].focus();
      answer(id * 2 + 1);
    });
    menu.appendChild(item);
    menu.style.left = x + 'px';
    menu.style.top = y + 'px';
    (document.querySelector('main') || document.body).appendChild(menu);
    item.focus();
  }

  document.addEventListener('mousedown', function (event) {
    if (menu && !menu.contains(event.target)) closeMenu();
  });
  document.addEventListener('keydown', function (event) {
    if (event.key !== 'Escape' || document.querySelector('dialog[open]')) return;
    if (menu) {
      closeMenu();
    } else {
      closeLesson();
    }
  });

  // A section of the lesson: a title over its content (a file's lines of code, or any other
  // block the lesson shows).
  function titledBlock(title, content) {
    var section = element('section', 'lesson-section');
    section.appendChild(element('h3', 'lesson-file', title));
    section.appendChild(content);
    document.querySelector('#lesson .lesson-body').appendChild(section);
  }

  // Hides the lesson; the focus, if it was in it, goes back to the button it is of.
  function closeLesson() {
    var aside = document.getElementById('lesson');
    if (!aside || aside.hidden) return;
    var inside = aside.contains(document.activeElement);
    aside.hidden = true;
    var owner = document.getElementById(aside.getAttribute('data-button'));
    if (inside && owner && !document.querySelector('dialog[open]')) owner.focus();
  }

  function place(e, left, top, width, height) {
    e.style.left = left + 'px';
    e.style.top = top + 'px';
    e.style.width = width + 'px';
    e.style.height = height + 'px';
  }

  return {
    // For the lesson's words (lesson-words.js).
    tr: Tr,
    element: element,

    // The separator of the browser's language; a full stop where none of one ASCII character
    // can be read.
    decimalSeparator: function () {
      if (separatorCode === null) separatorCode = readSeparator();
      return separatorCode;
    },

    // The window: its outer size (frame and caption bar included) is width x height.
    showWindow: function (caption, width, height, fontPixels) {
      document.title = caption;
      var root = document.getElementById('szablony');
      root.textContent = '';
      var frame = element('div', 'window');
      frame.id = 'window';
      frame.style.width = width + 'px';
      frame.style.height = height + 'px';
      var bar = element('h1', 'caption-bar');
      bar.id = 'window-caption';
      bar.appendChild(element('span', 'caption-text', caption));
      client = element('div', 'client');
      client.id = 'client';
      client.style.font = fontPixels + 'px ' + fontFamily;
      frame.appendChild(bar);
      frame.appendChild(client);
      root.appendChild(frame);
      // On a screen narrower than the window (a phone), the page is laid out as wide as the
      // window and shown whole, zoomed out, rather than cut off with its boxes half off the
      // screen; the learner can still zoom in.
      var viewport = document.querySelector('meta[name="viewport"]');
      if (viewport && window.screen && screen.width < width && !coarse()) viewport.content = 'width=' + width;
      buttons = [];
    },

    addButton: function (id, name, left, top, width, height, caption, hasLesson) {
      var b = element('button', 'control', caption);
      b.type = 'button';
      b.id = name;
      place(b, left, top, width, height);
      b.addEventListener('click', function (event) {
        // The click a finger's long press ends with (a key's click has no detail) is let go by.
        var afterLongPress = longPressed && event.detail > 0;
        longPressed = false;
        if (!afterLongPress) answer(id * 2);
      });
      if (hasLesson) {
        // A long press of a finger shows the lesson, as F1 does, and presses nothing.
        var timer = null;
        var start = null;
        var stop = function () {
          clearTimeout(timer);
          timer = null;
        };
        b.addEventListener('pointerdown', function (event) {
          longPressed = false;
          if (event.pointerType !== 'touch') return;
          start = { x: event.clientX, y: event.clientY };
          stop();
          timer = setTimeout(function () {
            timer = null;
            longPressed = true;
            answer(id * 2 + 1);
          }, 500);
        });
        b.addEventListener('pointermove', function (event) {
          if (timer && start && Math.hypot(event.clientX - start.x, event.clientY - start.y) > 10) stop();
        });
        b.addEventListener('pointerup', stop);
        b.addEventListener('pointercancel', stop);
        b.title = Tr('F1: Show code');
        b.addEventListener('keydown', function (event) {
          if (event.key !== 'F1') return;
          event.preventDefault();
          answer(id * 2 + 1);
        });
        b.addEventListener('contextmenu', function (event) {
          event.preventDefault();
          if (!longPressed) openMenu(id, event.clientX, event.clientY);
        });
      }
      buttons[id] = b;
      client.appendChild(b);
    },

    // A label that sizes itself to its caption (autoSize) is as wide as the page draws the
    // caption, whatever width the program gives.
    addLabel: function (name, left, top, width, height, caption, autoSize) {
      var l = element('span', 'control label', caption);
      l.id = name;
      place(l, left, top, width, height);
      if (autoSize) l.style.width = 'max-content';
      l.style.lineHeight = height + 'px';
      client.appendChild(l);
    },

    // Resolves with the id of the next button pressed. The page's state says whether the
    // program waits for a press ("waiting") or runs a handler ("running").
    waitForPress: function () {
      if (!document.body.hasAttribute('data-state')) {
        fitForTouch();
        // The buttons are on screen from the next frame on.
        requestAnimationFrame(function () {
          performance.mark('szablony-buttons-drawn');
          // The separator is read now, while the learner looks, so no press waits for it.
          setTimeout(function () { if (separatorCode === null) separatorCode = readSeparator(); }, 0);
        });
      }
      document.body.setAttribute('data-state', 'waiting');
      return new Promise(function (resolve) { pressed = resolve; });
    },

    focusButton: function (id) {
      if (buttons[id]) buttons[id].focus();
    },

    // The lesson of a button, beside the window: begun, then section by section, line by
    // line, token by token.
    lessonBegin: function (id, caption) {
      var aside = document.getElementById('lesson');
      aside.textContent = '';
      aside.setAttribute('aria-label', caption);
      aside.setAttribute('data-button', buttons[id].id);
      aside.style.height = document.getElementById('window').getBoundingClientRect().height + 'px';
      var bar = element('h2', 'caption-bar lesson-bar');
      bar.appendChild(element('span', 'caption-text', caption));
      var close = element('button', 'lesson-close', '\u00d7');
      close.type = 'button';
      close.title = Tr('Close');
      close.setAttribute('aria-label', Tr('Close'));
      close.addEventListener('click', function () { closeLesson(); });
      bar.appendChild(close);
      var status = element('p', 'lesson-status');
      status.setAttribute('aria-live', 'polite');
      status.appendChild(element('span', 'lesson-count'));
      status.appendChild(document.createTextNode(' '));
      status.appendChild(element('span', 'lesson-where'));
      aside.appendChild(bar);
      aside.appendChild(status);
      // The code scrolls by keyboard too, once the learner has moved to it.
      var code = element('div', 'lesson-body');
      code.tabIndex = 0;
      aside.appendChild(code);
      lesson = { sections: [], line: null, marked: null };
    },

    lessonSection: function (file, first, last) {
      var code = element('pre', 'lesson-code');
      // The code and its comments are in English.
      code.lang = 'en';
      titledBlock(first === last ? Tr('%1, line %2', file, first) : Tr('%1, lines %2-%3', file, first, last),
                  code);
      lesson.sections.push({ code: code, lines: {}, file: file });
    },


    lessonLine: function (number) {
      var section = lesson.sections[lesson.sections.length - 1];
      var line = element('div', 'line');
      line.setAttribute('data-line', number);
      line.appendChild(element('span', 'line-number', String(number)));
      lesson.line = element('span', 'line-text');
      line.appendChild(lesson.line);
      section.code.appendChild(line);
      section.lines[number] = line;
    },

    lessonToken: function (kind, text) {
      lesson.line.appendChild(element('span', 'token-' + (tokenClasses[kind] || 'plain'), text));
    },

    lessonEnd: function () {
      var aside = document.getElementById('lesson');
      aside.hidden = false;
      // Where the lesson goes under the window (a narrow screen) and off the screen, the page
      // scrolls to it: a long press that showed it out of sight would seem to do nothing.
      var r = aside.getBoundingClientRect();
      if (r.top >= window.innerHeight || r.bottom <= 0) aside.scrollIntoView({ block: 'start' });
    },

    // Marks a line of a section, as the one that showed the box now open, the index-th of
    // count (0: a count not known); a section below 0 takes the mark away.
    lessonMark: function (section, line, index, count) {
      var count_ = document.querySelector('#lesson .lesson-count');
      var where = document.querySelector('#lesson .lesson-where');
      if (lesson.marked) lesson.marked.classList.remove('marked');
      lesson.marked = null;
      if (count_) count_.textContent = '';
      if (where) where.textContent = '';
      var s = lesson.sections[section];
      if (!s || !s.lines[line]) return;
      lesson.marked = s.lines[line];
      lesson.marked.classList.add('marked');
      lesson.marked.scrollIntoView({ block: 'nearest' });
      count_.textContent = count > 0 ? Tr('%1 of %2', index, count) : String(index);
      where.textContent = Tr('%1, line %2', s.file, line);
    },

    close: function () {
      pressed = null;
      document.body.setAttribute('data-state', 'closed');
      buttons.forEach(function (b) { b.disabled = true; });
    },

    // One box, modal to the window only: while it is open the window is inert (its buttons can
    // be neither pressed nor focused) and the lesson beside it can still be scrolled and read.
    // Resolves when the box is closed (OK, Enter or Escape).
    showBox: function (error, caption, text) {
      return new Promise(function (resolve) {
        var box = element('dialog', error ? 'box error' : 'box');
        var bar = element('div', 'caption-bar');
        var title = bar.appendChild(element('span', 'caption-text', caption));
        var body = element('div', 'box-body');
        if (error) body.appendChild(element('span', 'box-icon', '\u00d7')).setAttribute('aria-hidden', 'true');
        var message = element('p', 'box-text', text);
        body.appendChild(message);
        var ok = element('button', 'box-ok', 'OK');
        ok.type = 'button';
        var row = element('div', 'box-buttons');
        row.appendChild(ok);
        box.appendChild(bar);
        box.appendChild(body);
        box.appendChild(row);
        // To assistive technology a modal dialog, named by its caption and described by its
        // text, both the program's Polish.
        box.lang = 'pl';
        box.setAttribute('aria-modal', 'true');
        title.id = 'box-caption';
        message.id = 'box-text';
        box.setAttribute('aria-labelledby', 'box-caption');
        box.setAttribute('aria-describedby', 'box-text');
        var form = document.getElementById('szablony');
        var frame = document.getElementById('window');

        var done = false;
        function finish() {
          if (done) return;
          done = true;
          document.removeEventListener('keydown', onKey, true);
          box.close();
          box.remove();
          // The window takes the focus again once the program has gone on.
          form.inert = false;
          if (frame) frame.classList.remove('inactive');
          resolve();
        }
        // The keys that scroll the lesson, and by how much of its height (0 and 1: to its
        // top and to its bottom).
        var scrollKeys = { ArrowUp: -0.1, ArrowDown: 0.1, PageUp: -0.9, PageDown: 0.9, Home: 0, End: 1 };
        // Enter and Escape close the box wherever the focus is on the page (the box, or the
        // lesson the learner clicked into): the window, the one other place, is inert. Taken at
        // the key's going down, so the same key does not go on to press what has the focus
        // next. Tab and Shift+Tab stay in the box; the keys that scroll the lesson scroll it
        // from the box too.
        function onKey(event) {
          var code = document.querySelector('#lesson:not([hidden]) .lesson-body');
          if (event.key === 'Enter' || event.key === 'Escape') {
            event.preventDefault();
            event.stopPropagation();
            finish();
          } else if (event.key === 'Tab') {
            event.preventDefault();
            ok.focus();
          } else if (code && event.key in scrollKeys && !code.contains(document.activeElement)) {
            event.preventDefault();
            var by = scrollKeys[event.key];
            if (event.key === 'Home' || event.key === 'End') code.scrollTop = by * code.scrollHeight;
            else code.scrollTop += by * code.clientHeight;
          }
        }
        ok.addEventListener('click', finish);
        box.addEventListener('cancel', function (event) { event.preventDefault(); finish(); });
        document.addEventListener('keydown', onKey, true);
        form.inert = true;
        if (frame) frame.classList.add('inactive');
        var main = document.querySelector('main') || document.body;
        main.insertBefore(box, main.firstChild);
        box.show();
        ok.focus();
        uncover(lesson.marked, box);
      });
    }
  };
})();
