// The page's side of the web front end (WebFrontend.cpp): the window, its controls and the
// boxes, as HTML. Every text goes in as text (textContent), never as markup.
var SzablonyPage = (function () {
  'use strict';
  // The design font's stand-in: Arial's metrics, under the names systems give them.
  var fontFamily = '"Liberation Sans", Arimo, Arial, Helvetica, sans-serif';
  var client = null;          // the window's client area, where the controls go
  var buttons = [];           // by the id the program gives them
  var pressed = null;         // resolves the program's wait for a press, while it waits
  var measure = null;         // a canvas context for text widths
  var menu = null;            // a button's menu, while it is open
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

  // One of the program's own words in the browser's language, from the catalogues
  // (SzablonyWords, written from po/*.po), or the English it is given; each %1 to %9 replaced
  // by the argument of that number.
  function Tr(msgid) {
    var words = typeof SzablonyWords !== 'undefined' ? SzablonyWords : {};
    var language = (navigator.language || '').toLowerCase().split('-')[0];
    var text = (words[language] && words[language][msgid]) || msgid;
    var args = Array.prototype.slice.call(arguments, 1);
    return text.replace(/%([1-9%])/g, function (all, n) {
      if (n === '%') return '%';
      return Number(n) <= args.length ? String(args[Number(n) - 1]) : all;
    });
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
    document.body.appendChild(menu);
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
      var aside = document.getElementById('lesson');
      if (aside && !aside.hidden) aside.hidden = true;
    }
  });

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
    },

    // The width of text in the window's font at the given size, in CSS pixels, rounded up.
    textWidth: function (fontPixels, text) {
      if (!measure) measure = document.createElement('canvas').getContext('2d');
      measure.font = fontPixels + 'px ' + fontFamily;
      return Math.ceil(measure.measureText(text).width);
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
      var bar = element('div', 'caption-bar');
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
      if (viewport && window.screen && screen.width < width) viewport.content = 'width=' + width;
      buttons = [];
    },

    addButton: function (id, name, left, top, width, height, caption, hasLesson) {
      var b = element('button', 'control', caption);
      b.type = 'button';
      b.id = name;
      place(b, left, top, width, height);
      b.addEventListener('click', function () { answer(id * 2); });
      if (hasLesson) {
        b.title = Tr('F1: Show code');
        b.addEventListener('keydown', function (event) {
          if (event.key !== 'F1') return;
          event.preventDefault();
          answer(id * 2 + 1);
        });
        b.addEventListener('contextmenu', function (event) {
          event.preventDefault();
          openMenu(id, event.clientX, event.clientY);
        });
      }
      buttons[id] = b;
      client.appendChild(b);
    },

    addLabel: function (name, left, top, width, height, caption) {
      var l = element('span', 'control label', caption);
      l.id = name;
      place(l, left, top, width, height);
      l.style.lineHeight = height + 'px';
      client.appendChild(l);
    },

    // Resolves with the id of the next button pressed. The page's state says whether the
    // program waits for a press ("waiting") or runs a handler ("running").
    waitForPress: function () {
      if (!document.body.hasAttribute('data-state')) {
        // The buttons are on screen from the next frame on.
        requestAnimationFrame(function () { performance.mark('szablony-buttons-drawn'); });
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
      aside.style.height = document.getElementById('window').offsetHeight + 'px';
      var bar = element('div', 'caption-bar');
      bar.appendChild(element('span', 'caption-text', caption));
      var status = element('p', 'lesson-status');
      status.setAttribute('aria-live', 'polite');
      aside.appendChild(bar);
      aside.appendChild(status);
      // The code scrolls by keyboard too, once the learner has moved to it.
      var code = element('div', 'lesson-body');
      code.tabIndex = 0;
      aside.appendChild(code);
      lesson = { sections: [], line: null, marked: null };
    },

    lessonSection: function (file, first, last) {
      var section = element('section', 'lesson-section');
      section.appendChild(element('h2', 'lesson-file', Tr('%1, lines %2-%3', file, first, last)));
      var code = element('pre', 'lesson-code');
      section.appendChild(code);
      document.querySelector('#lesson .lesson-body').appendChild(section);
      lesson.sections.push({ code: code, lines: {} });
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
      document.getElementById('lesson').hidden = false;
    },

    // Marks a line of a section, as the one that showed the box now open, the index-th of
    // count; a section below 0 takes the mark away.
    lessonMark: function (section, line, index, count) {
      var status = document.querySelector('#lesson .lesson-status');
      if (lesson.marked) lesson.marked.classList.remove('marked');
      lesson.marked = null;
      if (status) status.textContent = '';
      var s = lesson.sections[section];
      if (!s || !s.lines[line]) return;
      lesson.marked = s.lines[line];
      lesson.marked.classList.add('marked');
      lesson.marked.scrollIntoView({ block: 'nearest' });
      status.textContent = Tr('%1 of %2', index, count);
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
        bar.appendChild(element('span', 'caption-text', caption));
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
        box.setAttribute('aria-label', caption);
        box.setAttribute('aria-describedby', 'box-text');
        message.id = 'box-text';
        var form = document.getElementById('szablony');

        var done = false;
        function finish() {
          if (done) return;
          done = true;
          document.removeEventListener('keydown', onKey, true);
          box.close();
          box.remove();
          // The window takes the focus again once the program has gone on.
          form.inert = false;
          resolve();
        }
        // Enter and Escape close the box wherever the focus is on the page (the box, or the
        // lesson the learner scrolls): the window, the one other place, is inert. Taken at the
        // key's going down, so the same key does not go on to press what has the focus next.
        function onKey(event) {
          if (event.key !== 'Enter' && event.key !== 'Escape') return;
          event.preventDefault();
          event.stopPropagation();
          finish();
        }
        ok.addEventListener('click', finish);
        box.addEventListener('cancel', function (event) { event.preventDefault(); finish(); });
        document.addEventListener('keydown', onKey, true);
        form.inert = true;
        // First on the page, so Tab goes from OK to the lesson and Shift+Tab back.
        document.body.insertBefore(box, document.body.firstChild);
        box.show();
        ok.focus();
        uncover(lesson.marked, box);
      });
    }
  };
})();
