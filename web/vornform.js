/*
 * The published form's web runtime. On a page that embeds the form's movie it reads the movie's
 * FlashVars (xmlfile, w, h), loads the description file and puts in the movie's place the same
 * form built from native controls, laid out as the designer shows it. It posts what the movie
 * posts to the same handler (docs/form-fields.md). Plain script, no framework, no build step.
 */
(function () {
  'use strict';

  if (window.vornformRuntime) return; // the page's head and pasted code may both load it
  window.vornformRuntime = true;

  var DEFAULT_REQUIRED = 'One or More Fields are Required';
  var DEFAULT_THANKS = 'Thank you! Your form has been sent.';
  var FAILED = 'Sorry, the form could not be sent. Please try again later.';
  var SENDING = 'Sending\u2026';
  var TOO_LARGE = 'The file is larger than 2 MB.';
  var MAX_FILE_BYTES = 2097152;
  var MAX_CHARS = 10000; // the handler refuses longer values
  var SLIDE_MS = 600;
  // A token this close to the end of its life is fetched again before posting.
  var TOKEN_MARGIN_S = 60;
  var TOKEN_CHARS = /^[A-Za-z0-9._~-]+$/;
  var ELEMENT_KINDS = ['textinput', 'textarea', 'checkbox', 'radiobutton', 'label', 'combobox',
    'list', 'submitbutton', 'browsebutton', 'image'];

  // The designer's fixed colours of sunken fields and plain buttons.
  var EDGE = { outerSide: '#999991', innerSide: '#DDDDD5', outerBottom: '#DDDDD5',
    innerBottom: '#EEEEEE', innerTop: '#CCCCC4', outerTop: '#77776F', buttonFace: '#F8F8F8' };
  // The designer draws list and drop-down items in its surface font, 8 points.
  var ITEM_FONT = 'MS Sans Serif';
  var ITEM_PX = 11;
  var ITEM_ROW = 22;

  // ---- Reading the description ---------------------------------------------------------------

  function isDigits(text, signed) {
    return text !== null && (signed ? /^\s*-?\d+\s*$/ : /^\s*\d+\s*$/).test(text);
  }

  // "0x" and "#" forms and bare hexadecimal digits, as #rrggbb; anything else is the fallback.
  function colour(text, fallback) {
    if (text === null || text === undefined) return fallback;
    var digits = String(text).trim();
    if (digits.charAt(0) === '#') digits = digits.slice(1);
    else if (digits.slice(0, 2).toLowerCase() === '0x') digits = digits.slice(2);
    if (!/^[0-9a-fA-F]{1,6}$/.test(digits)) return fallback;
    return '#' + ('000000' + digits).slice(-6).toUpperCase();
  }

  function Record(node) {
    this.node = node;
    this.kind = node.nodeName.toLowerCase();
  }
  Record.prototype.text = function (name, fallback) {
    var value = this.node.getAttribute(name);
    return value === null ? (fallback === undefined ? '' : fallback) : value;
  };
  Record.prototype.int = function (name, fallback) {
    var value = this.node.getAttribute(name);
    return isDigits(value, true) ? parseInt(value, 10) : fallback;
  };
  Record.prototype.flag = function (name, on) {
    return this.node.getAttribute(name) === (on || 'true');
  };
  Record.prototype.colour = function (name, fallback) {
    return colour(this.node.getAttribute(name), fallback);
  };
  Record.prototype.box = function () {
    return { x: this.int('x', 0), y: this.int('y', 0), w: this.int('w', 100),
      h: this.int('h', this.kind === 'textinput' ? 22 : 20) };
  };
  // Item texts in order; child names are compared in lower case, as the designer reads them.
  Record.prototype.items = function () {
    var items = [];
    for (var child = this.node.firstElementChild; child; child = child.nextElementSibling)
      if (child.nodeName.toLowerCase() === 'item') items.push(child.getAttribute('name') || '');
    return items;
  };

  function parseDescription(text) {
    var xml = new DOMParser().parseFromString(text, 'application/xml');
    var root = xml.documentElement;
    if (!root || root.nodeName !== 'form' || xml.getElementsByTagName('parsererror').length)
      throw new Error('not a form description');
    var attr = function (name, fallback) {
      var value = root.getAttribute(name);
      return value === null ? fallback : value;
    };
    var number = function (name, fallback) {
      var value = root.getAttribute(name);
      return isDigits(value, false) ? parseInt(value, 10) : fallback;
    };
    var form = {
      url: attr('url', ''),
      window: attr('window', '_self'),
      fontName: attr('fontname', ''),
      width: number('width', 200),
      height: number('height', 200),
      bkColor: colour(root.getAttribute('bkcolor'), '#FFFFFF'),
      outlineColor: colour(root.getAttribute('outlinecolor'), '#FFFFFF'),
      fontColor: colour(root.getAttribute('fontcolor'), '#000000'),
      themeColor: colour(root.getAttribute('themecolor'), '#FFFF99'),
      fontColor2: colour(root.getAttribute('fontcolor2'), '#000000'),
      bkColor2: colour(root.getAttribute('bkcolor2'), '#FFFFFF'),
      includeResults: attr('includeresults', 'false').toLowerCase() === 'true',
      reqMessage: attr('reqmessage', ''),
      transition: number('transition', 0),
      thankYouMessage: '',
      thankYouPage: '',
      backgroundImage: '',
      records: [],
      hidden: []
    };
    for (var child = root.firstElementChild; child; child = child.nextElementSibling) {
      var kind = child.nodeName.toLowerCase();
      if (kind === 'hidden') {
        var name = child.getAttribute('name') || '';
        var value = child.getAttribute('value') || '';
        if (name === 'thankyoumessage') form.thankYouMessage = value;
        else if (name === 'thankyoupage') form.thankYouPage = value;
        else if (name !== 'mailto' && name !== 'subject')
          form.hidden.push({ name: name, value: value });
      } else if (kind === 'bkimage') {
        form.backgroundImage = child.getAttribute('image') || '';
      } else if (ELEMENT_KINDS.indexOf(kind) >= 0) {
        form.records.push(new Record(child));
      }
    }
    return form;
  }

  // ---- Fonts ---------------------------------------------------------------------------------

  // Faces the designer offers, each followed by faces of the same shape that other systems have.
  var SIMILAR_FACES = {
    'arial': ['Arial', 'Liberation Sans', 'Arimo', 'Helvetica', 'sans-serif'],
    'helvetica': ['Helvetica', 'Arial', 'Liberation Sans', 'Arimo', 'sans-serif'],
    'arial black': ['Arial Black', 'Arial', 'Liberation Sans', 'sans-serif'],
    'verdana': ['Verdana', 'DejaVu Sans', 'Bitstream Vera Sans', 'Geneva', 'sans-serif'],
    'tahoma': ['Tahoma', 'Verdana', 'DejaVu Sans', 'Geneva', 'sans-serif'],
    'ms sans serif': ['MS Sans Serif', 'Microsoft Sans Serif', 'Tahoma', 'DejaVu Sans',
      'sans-serif'],
    'microsoft sans serif': ['Microsoft Sans Serif', 'Tahoma', 'DejaVu Sans', 'sans-serif'],
    'segoe ui': ['Segoe UI', 'Cantarell', 'Noto Sans', 'DejaVu Sans', 'sans-serif'],
    'trebuchet ms': ['Trebuchet MS', 'DejaVu Sans', 'sans-serif'],
    'century gothic': ['Century Gothic', 'URW Gothic', 'sans-serif'],
    'lucida sans unicode': ['Lucida Sans Unicode', 'Lucida Grande', 'DejaVu Sans', 'sans-serif'],
    'calibri': ['Calibri', 'Carlito', 'sans-serif'],
    'impact': ['Impact', 'Haettenschweiler', 'sans-serif'],
    'comic sans ms': ['Comic Sans MS', 'Comic Neue', 'cursive'],
    'times new roman': ['Times New Roman', 'Liberation Serif', 'Tinos', 'Times', 'serif'],
    'times': ['Times', 'Times New Roman', 'Liberation Serif', 'serif'],
    'georgia': ['Georgia', 'DejaVu Serif', 'serif'],
    'palatino linotype': ['Palatino Linotype', 'Palatino', 'URW Palladio L', 'serif'],
    'book antiqua': ['Book Antiqua', 'Palatino', 'serif'],
    'garamond': ['Garamond', 'EB Garamond', 'serif'],
    'cambria': ['Cambria', 'Caladea', 'serif'],
    'courier new': ['Courier New', 'Liberation Mono', 'Cousine', 'Courier', 'monospace'],
    'courier': ['Courier', 'Courier New', 'Liberation Mono', 'monospace'],
    'lucida console': ['Lucida Console', 'DejaVu Sans Mono', 'monospace']
  };

  function quoteFace(face) {
    return /^(sans-serif|serif|monospace|cursive|fantasy)$/.test(face)
      ? face : '"' + face.replace(/["\\]/g, '') + '"';
  }

  function fontStack(name) {
    var face = (name || '').trim();
    if (!face) face = ITEM_FONT;
    var faces = SIMILAR_FACES[face.toLowerCase()] || [face, 'sans-serif'];
    if (faces[0].toLowerCase() !== face.toLowerCase()) faces = [face].concat(faces);
    return faces.map(quoteFace).join(', ');
  }

  // The designer's pixels for a point size.
  function pixelsForPoints(points) {
    var drawable = Math.min(Math.max(points, 1), 1000);
    return Math.floor((drawable * 96 + 36) / 72);
  }
  // Movie sizes as the designer draws them, in points; unknown sizes as their own kind says.
  var LABEL_POINTS = { 11: 8, 12: 10, 13: 10, 16: 12, 18: 14, 19: 14, 23: 18, 32: 24, 49: 36,
    64: 48, 96: 72 };
  var CAPTION_POINTS = { 12: 9, 16: 13, 18: 14 };
  var BUTTON_POINTS = { 12: 10, 16: 13, 18: 14 };
  var UNKNOWN_POINTS = 8;

  function labelPixels(size) { return pixelsForPoints(LABEL_POINTS[size] || size); }
  function captionPixels(size) { return pixelsForPoints(CAPTION_POINTS[size] || UNKNOWN_POINTS); }
  function buttonPixels(size) { return pixelsForPoints(BUTTON_POINTS[size] || UNKNOWN_POINTS); }

  // ---- Page -----------------------------------------------------------------------------------

  var STYLE = [
    '.vf-frame{display:inline-block;position:relative;overflow:hidden;vertical-align:top;',
    'text-align:left;line-height:normal;max-width:none}',
    '.vf-form{position:absolute;left:0;top:0;overflow:hidden;transform-origin:0 0;',
    'box-sizing:border-box}',
    '.vf-form *,.vf-form *::before,.vf-form *::after{box-sizing:border-box}',
    '.vf-sheet,.vf-thanks{position:absolute;left:0;top:0;width:100%;height:100%;overflow:hidden}',
    '.vf-el{position:absolute;margin:0;z-index:1}',
    '.vf-picture{position:absolute;z-index:0;max-width:none;border:0}',
    '.vf-caption{position:absolute;margin:0;padding:0;white-space:pre;cursor:default}',
    '.vf-field{border:1px solid;border-color:', EDGE.outerTop, ' ', EDGE.outerSide, ' ',
    EDGE.outerBottom, ' ', EDGE.outerSide, ';box-shadow:inset 0 1px ', EDGE.innerTop,
    ',inset 1px 0 ', EDGE.innerSide, ',inset -1px 0 ', EDGE.innerSide, ',inset 0 -1px ',
    EDGE.innerBottom, ';border-radius:0;outline:none;font-weight:normal;font-style:normal}',
    '.vf-field:focus{background-color:var(--vf-theme)!important}',
    'input.vf-field{padding:0 3px}',
    'textarea.vf-field{padding:2px 3px;resize:none;overflow:auto}',
    'select.vf-field{padding:0 20px 0 3px;-webkit-appearance:none;appearance:none;',
    'background-repeat:no-repeat;background-position:right -1px top -1px;',
    'background-origin:border-box;background-size:18px 21px;border-radius:0}',
    'select.vf-list{padding:0;overflow-y:auto;background-image:none}',
    'select.vf-list option{height:', ITEM_ROW, 'px;padding:4px 3px;line-height:13px}',
    '.vf-check{width:13px;height:13px;margin:0;position:absolute;left:0;accent-color:#2B333C}',
    '.vf-button{border:1px solid ', EDGE.outerSide, ';border-radius:3px;background:',
    EDGE.buttonFace, ';color:inherit;padding:2px 0 0 2px;margin:0;cursor:pointer;',
    'white-space:pre;overflow:hidden;text-align:center;line-height:normal}',
    '.vf-button:active{background:', EDGE.innerSide, '}',
    '.vf-picture-button{border:0;padding:0;margin:0;background:none;cursor:pointer;line-height:0}',
    '.vf-picture-button img{display:block;border:0;max-width:none}',
    '.vf-browse{overflow:hidden}',
    '.vf-browse input{position:absolute;left:0;top:0;width:100%;height:100%;opacity:0;',
    'cursor:pointer;margin:0;padding:0;font-size:100px}',
    '.vf-browse .vf-face{position:absolute;left:0;top:0;width:100%;height:100%;display:flex;',
    'align-items:center;justify-content:center}',
    '.vf-button:focus-visible,.vf-picture-button:focus-visible,.vf-browse:focus-within,',
    '.vf-check:focus-visible,.vf-field:focus-visible{outline:2px solid #1A5FB4;outline-offset:1px}',
    '.vf-button:focus,.vf-browse:focus-within .vf-face{background-color:var(--vf-theme)}',
    '.vf-check:focus{box-shadow:0 0 0 3px var(--vf-theme)}',
    '.vf-file-name{position:absolute;z-index:1;white-space:nowrap;overflow:hidden;',
    'text-overflow:ellipsis;font-size:12px;line-height:18px}',
    '.vf-notice{position:absolute;z-index:3;border-radius:5px;padding:10px 12px;',
    'text-align:center;font-weight:bold;font-size:13px;white-space:pre-wrap;',
    'box-shadow:1px 2px 6px rgba(0,0,0,.35)}',
    '.vf-thanks{z-index:2}',
    '.vf-thanks div{position:absolute;left:16px;top:16px;right:16px;bottom:16px;font-size:14px;',
    'white-space:pre-wrap;overflow:auto;outline:none}',
    '.vf-busy{cursor:progress}',
    '.vf-sr,.vf-trap{position:absolute!important;left:-10000px;top:0;width:1px;height:1px;',
    'overflow:hidden;clip-path:inset(50%)}',
    '.vf-problem{font:12px sans-serif;color:#990000;padding:8px;text-align:left}',
    '@media (prefers-reduced-motion:reduce){.vf-sheet,.vf-thanks{animation:none!important}}'
  ].join('');

  function installStyle() {
    if (document.getElementById('vf-style')) return;
    var style = document.createElement('style');
    style.id = 'vf-style';
    style.textContent = STYLE;
    (document.head || document.documentElement).appendChild(style);
  }

  // Phones lay a page without this out 980 pixels wide; the form scales itself down instead.
  function fitPageToDevice() {
    if (document.querySelector('meta[name="viewport"]')) return;
    var meta = document.createElement('meta');
    meta.name = 'viewport';
    meta.content = 'width=device-width, initial-scale=1';
    (document.head || document.documentElement).appendChild(meta);
  }

  // A page without a title gets the form's first words, so tabs and history name it.
  function titlePage(form) {
    if (document.title) return;
    var top = null;
    form.records.forEach(function (record) {
      if (record.kind !== 'label' || !record.text('text').trim()) return;
      var box = record.box();
      if (!top || box.y < top.box.y || (box.y === top.box.y && box.x < top.box.x))
        top = { box: box, text: record.text('text').trim() };
    });
    document.title = top ? top.text : 'Form';
  }

  function make(tag, className, parent) {
    var element = document.createElement(tag);
    if (className) element.className = className;
    if (parent) parent.appendChild(element);
    return element;
  }

  function place(element, x, y, w, h) {
    element.style.left = x + 'px';
    element.style.top = y + 'px';
    if (w !== undefined) element.style.width = w + 'px';
    if (h !== undefined) element.style.height = h + 'px';
  }

  function setFont(element, face, px, colour, bold, italic) {
    element.style.fontFamily = fontStack(face);
    element.style.fontSize = px + 'px';
    element.style.color = colour;
    element.style.fontWeight = bold ? 'bold' : 'normal';
    element.style.fontStyle = italic ? 'italic' : 'normal';
  }

  // The record's own face, size, colour and style; the form's face and colour where it has none.
  function recordFont(element, record, form, px) {
    setFont(element, record.text('fontname') || form.fontName, px,
      record.colour('fontcolor', form.fontColor), record.flag('fontbold', 'bold'),
      record.flag('fontitalic', 'italic'));
  }

  function pictureUrl(name) {
    return encodeURI(name.toLowerCase()).replace(/[?#]/g, encodeURIComponent);
  }

  var ARROW = 'url("data:image/svg+xml,' + encodeURIComponent(
    '<svg xmlns="http://www.w3.org/2000/svg" width="18" height="21">' +
    '<rect x="0.5" y="0.5" width="17" height="19" fill="#F7F7F7" stroke="#B3B3B3"/>' +
    '<path d="M1.5 1.5h15" stroke="#FFFFFF"/><path d="M6 9h6l-3 4z" fill="#2B333C"/></svg>') +
    '")';

  // ---- Names for assistive technology --------------------------------------------------------

  // The label element nearest to the left of a box on its row, or else the nearest one above it
  // that it overlaps horizontally.
  function nearestLabel(labels, box) {
    var best = null;
    var gap = Infinity;
    labels.forEach(function (label) {
      var l = label.box;
      var sameRow = l.y < box.y + box.h && l.y + l.h > box.y;
      var left = l.x + l.w <= box.x + 2;
      if (sameRow && left && box.x - (l.x + l.w) < gap) {
        best = label;
        gap = box.x - (l.x + l.w);
      }
    });
    if (best) return best;
    labels.forEach(function (label) {
      var l = label.box;
      var overlaps = l.x < box.x + box.w && l.x + l.w > box.x;
      var above = l.y + l.h <= box.y + 2;
      if (overlaps && above && box.y - (l.y + l.h) < gap) {
        best = label;
        gap = box.y - (l.y + l.h);
      }
    });
    return best;
  }

  // ---- One form ------------------------------------------------------------------------------

  var instances = 0;

  function FormView(player) {
    this.player = player;
    this.prefix = 'vf' + ++instances + '-';
    this.ids = 0;
    this.fields = []; // what each element sends, in record order: {record, entries(), ...}
    this.groups = {};
    this.busy = false;
    this.notice = null;
    this.file = null;
  }

  FormView.prototype.id = function () {
    return this.prefix + ++this.ids;
  };

  FormView.prototype.start = function () {
    var self = this;
    var vars = this.player.vars;
    this.descriptionName = vars.xmlfile || 'myform.xml';
    this.frame = make('div', 'vf-frame');
    this.player.element.parentNode.replaceChild(this.frame, this.player.element);
    var problem = function (text) {
      self.frame.className = 'vf-problem';
      self.frame.setAttribute('role', 'alert');
      self.frame.textContent = text;
    };
    fetch(this.descriptionName).then(function (response) {
      if (!response.ok) throw new Error('status ' + response.status);
      return response.text();
    }).then(function (text) {
      var form;
      try {
        form = parseDescription(text);
      } catch (e) {
        problem('The form description ' + self.descriptionName + ' could not be read.');
        return;
      }
      self.show(form);
    }, function () {
      problem('The form description ' + self.descriptionName + ' could not be loaded.');
    });
  };

  function size(text, fallback) {
    return isDigits(text, false) && parseInt(text, 10) > 0 ? parseInt(text, 10) : fallback;
  }

  FormView.prototype.show = function (form) {
    this.form = form;
    this.width = size(this.player.vars.w, form.width);
    this.height = size(this.player.vars.h, form.height);
    titlePage(form);
    var box = make('form', 'vf-form', this.frame);
    box.noValidate = true;
    box.setAttribute('aria-label', document.title);
    box.style.setProperty('--vf-theme', form.themeColor);
    place(box, 0, 0, this.width, this.height);
    this.box = box;
    this.sheet = make('div', 'vf-sheet', box);
    this.paintBackground(this.sheet, form.bkColor);
    if (form.backgroundImage) this.picture(form.backgroundImage, 0, 0);
    this.build();
    this.addTrap();
    this.status = make('div', 'vf-sr', box);
    this.status.setAttribute('role', 'status');
    this.alert = make('div', 'vf-sr', box);
    this.alert.setAttribute('role', 'alert');
    var self = this;
    box.addEventListener('submit', function (event) {
      event.preventDefault();
      self.submit();
    });
    this.fit();
    new ResizeObserver(function () { self.fit(); }).observe(this.frame.parentElement);
    if (this.initialFocus) this.initialFocus.focus({ preventScroll: true });
    this.slideIn(this.sheet);
    this.fetchToken();
  };

  FormView.prototype.paintBackground = function (target, fill) {
    target.style.background = fill;
    target.style.boxShadow = 'inset 0 0 0 1px ' + this.form.outlineColor;
  };

  // Narrower than the form, the place it is in gets the whole form, scaled down.
  FormView.prototype.fit = function () {
    var parent = this.frame.parentElement;
    var available = this.width;
    if (parent) {
      var style = getComputedStyle(parent);
      var inner = parent.clientWidth - parseFloat(style.paddingLeft) -
        parseFloat(style.paddingRight);
      if (inner > 0) available = inner;
    }
    var scale = Math.min(1, available / this.width);
    this.box.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
    this.frame.style.width = Math.floor(this.width * scale) + 'px';
    this.frame.style.height = Math.floor(this.height * scale) + 'px';
  };

  FormView.prototype.picture = function (name, x, y) {
    var image = make('img', 'vf-picture', this.sheet);
    image.alt = '';
    image.src = pictureUrl(name);
    place(image, x, y);
    return image;
  };

  FormView.prototype.build = function () {
    var self = this;
    var form = this.form;
    this.labels = [];
    this.naming = [];
    form.records.forEach(function (record) {
      if (record.kind === 'label')
        self.labels.push({ record: record, box: record.box(), text: record.text('text') });
    });
    form.records.forEach(function (record) {
      switch (record.kind) {
        case 'image':
          if (record.text('image'))
            self.picture(record.text('image'), record.int('x', 0), record.int('y', 0));
          break;
        case 'label': self.addLabel(record); break;
        case 'textinput': case 'textarea': self.addTextBox(record); break;
        case 'checkbox': self.addCheckBox(record); break;
        case 'radiobutton': self.addRadioButton(record); break;
        case 'combobox': self.addDropDown(record); break;
        case 'list': self.addList(record); break;
        case 'submitbutton': case 'browsebutton':
          // The designer decides the kind by isbrowse, whatever the tag says.
          if (record.flag('isbrowse', 't')) self.addBrowseButton(record);
          else self.addSubmitButton(record);
          break;
      }
    });
    this.naming.forEach(function (request) {
      var label = nearestLabel(self.labels, request.box);
      if (label && label.text.trim()) {
        request.control.setAttribute('aria-labelledby', label.element.id);
        label.named.push(request);
      } else {
        request.control.setAttribute('aria-label', request.fallback);
      }
    });
    // A label that names one field alone is its label: a click on it goes to the field.
    this.labels.forEach(function (label) {
      if (label.named.length === 1 && label.named[0].labelable)
        label.element.htmlFor = label.named[0].control.id;
    });
  };

  // The name a control is known by: its nearest label, else its element name. Settled once
  // every label is on the form.
  FormView.prototype.nameFor = function (control, box, fallback, labelable) {
    this.naming.push({ control: control, box: box, fallback: fallback, labelable: labelable });
  };

  // The first control whose record asks for it takes the keyboard focus at the start.
  FormView.prototype.focusFirst = function (record, control) {
    if (!this.initialFocus && record.flag('focused')) this.initialFocus = control;
  };

  FormView.prototype.addLabel = function (record) {
    var label = null;
    for (var i = 0; i < this.labels.length; i++)
      if (this.labels[i].record === record) label = this.labels[i];
    var box = label.box;
    var text = make('label', 'vf-caption vf-el', this.sheet);
    text.id = this.id();
    text.textContent = record.text('text');
    var px = labelPixels(record.int('fontsize', 13));
    recordFont(text, record, this.form, px);
    var lines = text.textContent.split('\n').length;
    // The designer's label is as high as its lines: the text lands where it draws it.
    if (box.h / lines >= px) text.style.lineHeight = box.h / lines + 'px';
    place(text, box.x + 2, box.y);
    label.element = text;
    label.named = [];
  };

  FormView.prototype.addTextBox = function (record) {
    var area = record.kind === 'textarea';
    var box = record.box();
    var control = make(area ? 'textarea' : 'input', 'vf-el vf-field', this.sheet);
    control.id = this.id();
    var password = record.flag('password');
    if (!area) {
      control.type = password ? 'password' : 'text';
      if (record.flag('emailbox')) {
        control.autocomplete = 'email';
        control.inputMode = 'email';
      }
    }
    control.name = record.text('name');
    var limit = record.int('maxchars', 0);
    control.maxLength = limit > 0 && limit < MAX_CHARS ? limit : MAX_CHARS;
    control.value = record.text('initvalue');
    if (area) control.wrap = record.flag('wordwrap') ? 'soft' : 'off';
    if (area && password) control.style.webkitTextSecurity = 'disc';
    place(control, box.x, box.y, box.w, box.h);
    // The designer writes no size for a text input; the box height decides it, as in the movie.
    var px = area ? captionPixels(record.int('fontsize', 16)) : box.h >= 20 ? 12 : 10;
    recordFont(control, record, this.form, px);
    control.style.backgroundColor = record.colour('bkcolor', '#FFFFFF');
    var required = record.flag('required');
    if (required) control.setAttribute('aria-required', 'true');
    this.nameFor(control, box, record.text('name'), true);
    this.focusFirst(record, control);
    caretAtEndWhenTabbedInto(control);
    this.fields.push({
      record: record, control: control, required: required,
      entries: function () {
        return [{ name: record.text('name'), value: lineBreaks(control.value), masked: password }];
      },
      blank: function () { return /^[ \t\r\n]*$/.test(control.value); }
    });
  };

  // Entered by the keyboard, a box puts the caret after its text, ready to go on typing, as the
  // movie does; a click leaves the caret where it pointed. Browsers select the text only after
  // the focus event, so the caret moves on the next turn, or at the first key if that is sooner.
  function caretAtEndWhenTabbedInto(control) {
    var pointed = false;
    var pending = false;
    var toEnd = function () {
      if (!pending) return;
      pending = false;
      if (document.activeElement === control)
        control.setSelectionRange(control.value.length, control.value.length);
    };
    control.addEventListener('pointerdown', function () { pointed = true; });
    control.addEventListener('focus', function () {
      pending = !pointed;
      pointed = false;
      if (pending) setTimeout(toEnd, 0);
    });
    control.addEventListener('keydown', toEnd);
    control.addEventListener('blur', function () { pointed = false; });
  }

  // Line breaks travel as CR LF, as browsers send them.
  function lineBreaks(text) {
    return text.replace(/\r\n|\r|\n/g, '\r\n');
  }

  FormView.prototype.addCheckBox = function (record) {
    var box = record.box();
    var captionHeight = Math.max(box.h - 4, 0); // the designer writes the height plus 4
    var holder = make('div', 'vf-el', this.sheet);
    place(holder, box.x, box.y, box.w, captionHeight);
    var control = make('input', 'vf-check', holder);
    control.type = 'checkbox';
    control.id = this.id();
    control.checked = record.flag('checked');
    control.style.top = (Math.floor(captionHeight / 2) - 6) + 'px';
    var caption = this.caption(holder, record, control, 16, 0, captionHeight,
      captionPixels(record.int('fontsize', 16)));
    if (!caption) this.nameFor(control, box, record.text('name'), true);
    this.focusFirst(record, control);
    this.fields.push({
      record: record, control: control,
      entries: function () {
        return [{ name: record.text('name'), value: control.checked ? 'checked' : '' }];
      }
    });
  };

  // The caption beside a check box or radio button: its label for assistive technology too.
  FormView.prototype.caption = function (holder, record, control, x, y, height, px) {
    var text = record.text('label');
    var caption = make('label', 'vf-caption', holder);
    caption.textContent = text;
    caption.htmlFor = control.id;
    recordFont(caption, record, this.form, px);
    if (height >= px) caption.style.lineHeight = height + 'px';
    place(caption, x, y);
    return text.trim() !== '';
  };

  FormView.prototype.addRadioButton = function (record) {
    var box = record.box();
    var groupName = record.text('groupname') || record.text('name');
    var group = this.groups[groupName];
    if (!group) {
      group = this.groups[groupName] = { radios: [], key: this.id() };
      group.element = make('div', '', this.sheet);
      group.element.setAttribute('role', 'radiogroup');
      group.element.id = group.key;
      this.nameFor(group.element, box, groupName, false);
      this.fields.push({
        record: record,
        entries: function () {
          var chosen = '';
          group.radios.forEach(function (radio) {
            if (radio.control.checked && !chosen) chosen = radio.record.text('value');
          });
          return [{ name: groupName, value: chosen }];
        }
      });
    }
    var fontSize = record.int('fontsize', 16);
    var captionHeight = Math.max(box.h - 4, 0);
    var holder = make('div', 'vf-el', group.element);
    place(holder, box.x, box.y, box.w, box.h);
    var control = make('input', 'vf-check', holder);
    control.type = 'radio';
    control.name = group.key;
    control.id = this.id();
    control.value = record.text('value');
    control.style.width = control.style.height = '12px';
    var glyphTop = { 12: 3, 16: 6, 18: 9 }[fontSize];
    if (glyphTop === undefined) glyphTop = Math.max(0, Math.floor((box.h - 12) / 2));
    control.style.top = glyphTop + 'px';
    // One chosen per group: a later checked record wins over an earlier one.
    if (record.flag('checked')) control.checked = true;
    if (!this.caption(holder, record, control, 14, 2, captionHeight, captionPixels(fontSize)))
      control.setAttribute('aria-label', record.text('value') || record.text('name'));
    group.radios.push({ record: record, control: control });
    this.focusFirst(record, control);
  };

  // A contact item "label:address" with its address masked shows and sends its label only.
  function contactLabel(item) {
    var plain = item.split(';').join('@').split('=').join('.');
    var colon = plain.lastIndexOf(':');
    return colon < 0 ? plain : plain.slice(0, colon);
  }

  FormView.prototype.itemControl = function (record, box, list) {
    var control = make('select', 'vf-el vf-field' + (list ? ' vf-list' : ''), this.sheet);
    control.id = this.id();
    control.name = record.text('name');
    place(control, box.x, box.y, box.w, box.h);
    var colour = record.colour('fontcolor', this.form.fontColor);
    setFont(control, ITEM_FONT, ITEM_PX, colour, false, false);
    control.style.backgroundColor = record.colour('bkcolor', '#FFFFFF');
    this.nameFor(control, box, record.text('name'), true);
    this.focusFirst(record, control);
    return control;
  };

  FormView.prototype.addDropDown = function (record) {
    var box = record.box();
    var control = this.itemControl(record, box, false);
    control.style.backgroundImage = ARROW;
    var contact = record.flag('isemail');
    var labels = record.items().map(function (item) {
      return contact ? contactLabel(item) : item;
    });
    labels.forEach(function (label) {
      make('option', '', control).textContent = label;
    });
    var recipientSent = this.fields.some(function (f) { return f.contact; });
    this.fields.push({
      record: record, contact: contact && !recipientSent,
      entries: function () {
        var index = control.selectedIndex;
        var entries = [{ name: record.text('name'), value: index >= 0 ? labels[index] : '' }];
        if (this.contact && index >= 0) entries.push({ name: '_recipient', value: String(index) });
        return entries;
      }
    });
  };

  FormView.prototype.addList = function (record) {
    var box = record.box();
    var control = this.itemControl(record, box, true);
    var items = record.items();
    control.size = Math.max(2, Math.floor((box.h - 2) / ITEM_ROW));
    items.forEach(function (item) {
      make('option', '', control).textContent = item;
    });
    control.selectedIndex = -1; // none is chosen at the start
    this.fields.push({
      record: record,
      entries: function () {
        var index = control.selectedIndex;
        return [{ name: record.text('name'), value: index >= 0 ? items[index] : '' }];
      }
    });
  };

  // A button as the designer draws it: its picture, or a light face with its label centred.
  FormView.prototype.buttonFace = function (element, record, box) {
    var image = record.text('image');
    if (image) {
      var picture = make('img', '', element);
      picture.src = pictureUrl(image);
      picture.alt = record.text('label') || record.text('name');
      return;
    }
    element.classList.add('vf-button');
    element.style.boxShadow =
      'inset 0 0 0 1px ' + this.form.bkColor + ',inset 0 0 0 2px ' + EDGE.innerSide;
    element.textContent = record.text('label');
    recordFont(element, record, this.form, buttonPixels(record.int('fontsize', 16)));
    place(element, box.x, box.y, box.w, box.h);
  };

  FormView.prototype.addSubmitButton = function (record) {
    var box = record.box();
    var pictured = record.text('image') ? ' vf-picture-button' : '';
    var button = make('button', 'vf-el' + pictured, this.sheet);
    button.type = 'submit';
    button.id = this.id();
    place(button, box.x, box.y);
    this.buttonFace(button, record, box);
    if (!record.text('label').trim() && !record.text('image'))
      button.setAttribute('aria-label', record.text('name') || 'Submit');
    this.submitButton = button;
  };

  FormView.prototype.addBrowseButton = function (record) {
    var self = this;
    var box = record.box();
    var holder = make('div', 'vf-el vf-browse', this.sheet);
    place(holder, box.x, box.y, box.w, box.h);
    var face = make('span', 'vf-face', holder);
    face.setAttribute('aria-hidden', 'true');
    face.id = this.id();
    this.buttonFace(face, record, box);
    place(face, 0, 0);
    var input = make('input', '', holder);
    input.type = 'file';
    input.id = this.id();
    var label = nearestLabel(this.labels, box);
    var caption = record.text('label').trim();
    if (label && label.text.trim()) {
      input.setAttribute('aria-label', (label.text.trim() + ' ' + caption).trim());
    } else {
      input.setAttribute('aria-label', caption || record.text('name'));
    }
    var shown = make('div', 'vf-file-name', this.sheet);
    setFont(shown, this.form.fontName, 12, this.form.fontColor, false, false);
    // Beside the button when there is room, else under it, as the movie shows it.
    var left = box.x + box.w + 6;
    if (this.width - left - 4 >= 60)
      place(shown, left, box.y + Math.round((box.h - 18) / 2), this.width - left - 4, 18);
    else
      place(shown, box.x, box.y + box.h + 2, Math.max(20, this.width - box.x - 4), 18);
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (file && file.size > MAX_FILE_BYTES) {
        input.value = '';
        file = null;
        self.say(TOO_LARGE);
      }
      self.file = file || null;
      shown.textContent = file ? file.name : '';
    });
    this.fileField = { record: record, input: input };
  };

  // A text input people and assistive technology never meet and the keyboard never reaches:
  // programs that fill every field give themselves away by filling it.
  FormView.prototype.addTrap = function () {
    var trap = make('div', 'vf-trap', this.box);
    trap.setAttribute('aria-hidden', 'true');
    var label = make('label', '', trap);
    label.textContent = 'Website';
    this.trap = make('input', '', label);
    this.trap.type = 'text';
    this.trap.name = '_website';
    this.trap.tabIndex = -1;
    this.trap.autocomplete = 'off';
  };

  // ---- Messages ------------------------------------------------------------------------------

  // A message over the form; the next click or key puts it away unless it is sticky. Assistive
  // technology hears it through the live region.
  FormView.prototype.say = function (message, sticky, urgent) {
    this.dismiss();
    var notice = make('div', 'vf-notice', this.box);
    notice.setAttribute('aria-hidden', 'true');
    notice.textContent = message;
    setFont(notice, this.form.fontName, 13, this.form.fontColor, true, false);
    notice.style.fontWeight = 'bold';
    notice.style.background = this.form.themeColor;
    var edge = this.form.outlineColor === '#FFFFFF' ? '#99998F' : this.form.outlineColor;
    notice.style.border = '2px solid ' + edge;
    var inner = Math.max(60, Math.min(this.width - 40, 320));
    notice.style.width = (inner + 24) + 'px';
    notice.style.left = Math.round((this.width - inner - 24) / 2) + 'px';
    notice.style.top = Math.round((this.height - notice.offsetHeight) / 2) + 'px';
    this.notice = notice;
    var region = urgent ? this.alert : this.status;
    region.textContent = '';
    region.textContent = message;
    if (sticky) return;
    var self = this;
    var away = function () {
      document.removeEventListener('pointerdown', away, true);
      document.removeEventListener('keydown', away, true);
      if (self.notice === notice) self.dismiss();
    };
    // From the next turn on, so the click that raised the notice does not close it.
    setTimeout(function () {
      document.addEventListener('pointerdown', away, true);
      document.addEventListener('keydown', away, true);
    }, 0);
  };

  FormView.prototype.dismiss = function () {
    if (this.notice && this.notice.parentNode) this.notice.parentNode.removeChild(this.notice);
    this.notice = null;
  };

  // The entry transition: 1 from the top, 2 from the right, 3 from the bottom, 4 from the left.
  FormView.prototype.slideIn = function (target) {
    var from = { 1: [0, -this.height], 2: [this.width, 0], 3: [0, this.height],
      4: [-this.width, 0] }[this.form.transition];
    if (!from || matchMedia('(prefers-reduced-motion: reduce)').matches) return;
    target.style.pointerEvents = 'none';
    var animation = target.animate([
      { transform: 'translate(' + from[0] + 'px,' + from[1] + 'px)' },
      { transform: 'translate(0,0)' }
    ], { duration: SLIDE_MS, easing: 'cubic-bezier(0.33, 1, 0.68, 1)' });
    var done = function () { target.style.pointerEvents = ''; };
    animation.onfinish = done;
    animation.oncancel = done;
  };

  // ---- The anti-abuse token ------------------------------------------------------------------

  function decodeAnswer(body) {
    var answer = {};
    String(body).trim().split('&').forEach(function (pair) {
      if (!pair) return;
      var cut = pair.indexOf('=');
      var key = cut < 0 ? pair : pair.slice(0, cut);
      var value = cut < 0 ? '' : pair.slice(cut + 1);
      key = decodeURIComponent(key.replace(/\+/g, ' '));
      value = decodeURIComponent(value.replace(/\+/g, ' '));
      if (!(key in answer)) answer[key] = value;
    });
    return answer;
  }

  FormView.prototype.handlerUrl = function () {
    if (this.form.url) return this.form.url;
    var dot = this.descriptionName.lastIndexOf('.');
    return (dot < 0 ? this.descriptionName : this.descriptionName.slice(0, dot)) + '.php';
  };

  // Resolves to the token, or null when the handler gives none (then the form posts without).
  FormView.prototype.fetchToken = function () {
    var url = this.handlerUrl();
    url += (url.indexOf('?') < 0 ? '?' : '&') + '_token=1';
    var request = fetch(url, { cache: 'no-store', credentials: 'same-origin' });
    this.pendingToken = request.then(function (response) {
      if (response.status !== 200) return null;
      return response.text().then(function (body) {
        var answer = decodeAnswer(body);
        if (!TOKEN_CHARS.test(answer.token || '')) return null;
        return {
          value: answer.token,
          delay: isDigits(answer.delay || '', false) ? parseInt(answer.delay, 10) : 0,
          ttl: isDigits(answer.ttl || '', false) ? parseInt(answer.ttl, 10) : 0,
          received: Date.now()
        };
      });
    }).catch(function () { return null; });
    return this.pendingToken;
  };

  // The token to post with: the one held while it has more than a minute to live, else a fresh
  // one; posting waits until the handler's least delay has passed since it was received.
  FormView.prototype.readyToken = function () {
    var self = this;
    return this.pendingToken.then(function (token) {
      var fresh = token && Date.now() - token.received < (token.ttl - TOKEN_MARGIN_S) * 1000;
      return fresh ? token : self.fetchToken();
    }).then(function (token) {
      if (!token) return null;
      var wait = token.received + token.delay * 1000 - Date.now();
      if (wait <= 0) return token;
      return new Promise(function (resolve) {
        setTimeout(function () { resolve(token); }, wait);
      });
    });
  };

  // ---- Submission ----------------------------------------------------------------------------

  FormView.prototype.firstBlankRequired = function () {
    for (var i = 0; i < this.fields.length; i++)
      if (this.fields[i].required && this.fields[i].blank()) return this.fields[i];
    return null;
  };

  FormView.prototype.elementEntries = function () {
    var entries = [];
    this.fields.forEach(function (field) {
      entries = entries.concat(field.entries());
    });
    return entries;
  };

  FormView.prototype.setBusy = function (busy) {
    this.busy = busy;
    this.box.classList.toggle('vf-busy', busy);
    this.box.setAttribute('aria-busy', busy ? 'true' : 'false');
    if (this.submitButton) this.submitButton.setAttribute('aria-disabled', busy ? 'true' : 'false');
  };

  FormView.prototype.submit = function () {
    var self = this;
    if (this.busy) return;
    var blank = this.firstBlankRequired();
    if (blank) {
      blank.control.setAttribute('aria-invalid', 'true');
      blank.control.focus();
      this.say(this.form.reqMessage || DEFAULT_REQUIRED, false, true);
      return;
    }
    this.fields.forEach(function (field) {
      if (field.required) field.control.removeAttribute('aria-invalid');
    });
    this.setBusy(true);
    this.say(SENDING, true);
    var elements = this.elementEntries();
    this.readyToken().then(function (token) {
      var entries = [{ name: '_form', value: self.descriptionName }];
      if (token) entries.push({ name: '_token', value: token.value });
      entries.push({ name: '_website', value: self.trap.value });
      entries = entries.concat(elements, self.form.hidden);
      return fetch(self.handlerUrl(), self.request(entries)).then(function (response) {
        if (response.status !== 200) return { outcome: 'failed' };
        return response.text().then(function (body) { return interpret(body); });
      });
    }).catch(function () {
      return { outcome: 'failed' };
    }).then(function (answer) {
      self.setBusy(false);
      self.dismiss();
      if (answer.outcome === 'thanks') self.showThanks(elements);
      else if (answer.outcome === 'page') self.goTo(answer.page, elements);
      else self.say((answer.outcome === 'refused' && answer.message) || FAILED, false, true);
    });
  };

  FormView.prototype.request = function (entries) {
    if (this.file) {
      var data = new FormData();
      entries.forEach(function (entry) { data.append(entry.name, entry.value); });
      data.append('_upload', this.file, this.file.name);
      return { method: 'POST', body: data, credentials: 'same-origin' };
    }
    var body = entries.map(function (entry) {
      return encodeURIComponent(entry.name) + '=' + encodeURIComponent(entry.value);
    }).join('&');
    return { method: 'POST', body: body, credentials: 'same-origin',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' } };
  };

  // The handler's urlencoded answer; anything without a result is a failure.
  function interpret(body) {
    var answer;
    try {
      answer = decodeAnswer(body);
    } catch (e) {
      return { outcome: 'failed' };
    }
    if (answer.result === 'ok')
      return answer.page ? { outcome: 'page', page: answer.page } : { outcome: 'thanks' };
    if (answer.result === 'error') return { outcome: 'refused', message: answer.message || '' };
    return { outcome: 'failed' };
  }

  // Only web pages: an answer cannot make the form run a script address.
  FormView.prototype.goTo = function (page, elements) {
    var target;
    try {
      target = new URL(page, document.baseURI);
    } catch (e) {
      target = null;
    }
    if (!target || (target.protocol !== 'http:' && target.protocol !== 'https:')) {
      this.showThanks(elements);
      return;
    }
    window.open(target.href, this.form.window || '_self');
  };

  FormView.prototype.showThanks = function (elements) {
    var form = this.form;
    var text = form.thankYouMessage || DEFAULT_THANKS;
    if (form.includeResults) {
      var lines = [];
      elements.forEach(function (entry) {
        if (entry.name === '_recipient') return;
        var shown = entry.masked ? entry.value.replace(/[\s\S]/g, '*') : entry.value;
        // Continuation lines are indented, as in the results mail.
        lines.push(entry.name + ': ' + shown.split('\r\n').join('\n  '));
      });
      if (this.fileField && this.file)
        lines.push(this.fileField.record.text('name') + ': ' + this.file.name);
      text += '\n\n' + lines.join('\n');
    }
    var panel = make('div', 'vf-thanks', this.box);
    this.paintBackground(panel, form.bkColor2);
    var message = make('div', '', panel);
    message.tabIndex = -1;
    message.textContent = text;
    setFont(message, form.fontName, 14, form.fontColor2, false, false);
    this.sheet.style.visibility = 'hidden';
    this.status.textContent = '';
    this.status.textContent = text;
    message.focus({ preventScroll: true });
    this.slideIn(panel);
  };

  // ---- Finding the movie on the page ---------------------------------------------------------

  function decodeVar(text) {
    try {
      return decodeURIComponent(text.replace(/\+/g, ' '));
    } catch (e) {
      return text;
    }
  }

  function parseFlashVars(text) {
    if (!text) return null;
    var vars = {};
    text.split('&').forEach(function (pair) {
      var cut = pair.indexOf('=');
      if (cut > 0)
        vars[decodeVar(pair.slice(0, cut)).toLowerCase()] = decodeVar(pair.slice(cut + 1));
    });
    return 'xmlfile' in vars ? vars : null;
  }

  function objectVars(object) {
    var params = object.getElementsByTagName('param');
    for (var i = 0; i < params.length; i++)
      if ((params[i].getAttribute('name') || '').toLowerCase() === 'flashvars') {
        var vars = parseFlashVars(params[i].getAttribute('value'));
        if (vars) return vars;
      }
    var embed = object.getElementsByTagName('embed')[0];
    return embed ? parseFlashVars(embed.getAttribute('flashvars')) : null;
  }

  // Every object/embed pair, or lone embed, that plays a form movie.
  function findPlayers() {
    var players = [];
    var objects = document.getElementsByTagName('object');
    for (var i = 0; i < objects.length; i++) {
      var vars = objectVars(objects[i]);
      var inside = players.some(function (p) { return p.element.contains(objects[i]); });
      if (vars && !inside) players.push({ element: objects[i], vars: vars });
    }
    var embeds = document.getElementsByTagName('embed');
    for (var j = 0; j < embeds.length; j++) {
      var held = players.some(function (p) { return p.element.contains(embeds[j]); });
      var embedVars = held ? null : parseFlashVars(embeds[j].getAttribute('flashvars'));
      if (embedVars) players.push({ element: embeds[j], vars: embedVars });
    }
    return players;
  }

  function run() {
    var players = findPlayers();
    if (!players.length) return;
    installStyle();
    fitPageToDevice();
    players.forEach(function (player) { new FormView(player).start(); });
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', run);
  else run();
})();
