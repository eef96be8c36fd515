package form;

import flash.display.Loader;
import flash.display.Sprite;
import flash.events.Event;
import flash.events.IOErrorEvent;
import flash.geom.Rectangle;
import flash.net.URLRequest;
import flash.text.TextField;
import form.Submission.Entry;

/** The published form: its elements on the form's background, the submission and the answer. */
class FormView extends Sprite {
	static inline var DEFAULT_REQUIRED = "One or More Fields are Required";
	static inline var FAILED = "Sorry, the form could not be sent. Please try again later.";
	static inline var SLIDE_FRAMES = 18;

	var form:Description;
	var descriptionName:String;
	var areaWidth:Int;
	var areaHeight:Int;
	var sheet:Sprite;
	var overlay:Sprite;
	var fields:Array<Field> = [];
	var groups = new Map<String, Array<RadioButton>>();
	var attachment = new Attachment();
	var fileLabel:TextField;
	var notice:Notice;
	var busy = false;
	var token:Token;

	public function new(form:Description, descriptionName:String, areaWidth:Int, areaHeight:Int) {
		super();
		this.form = form;
		this.descriptionName = descriptionName;
		this.areaWidth = areaWidth;
		this.areaHeight = areaHeight;
		sheet = new Sprite();
		sheet.scrollRect = new Rectangle(0, 0, areaWidth, areaHeight);
		addChild(sheet);
		overlay = new Sprite();
		addChild(overlay);
		DropDown.layer = overlay;
		paintBackground(sheet, form.bkColor);
		if (form.backgroundImage != "")
			sheet.addChild(picture(form.backgroundImage, 0, 0));
		build();
		token = new Token(handlerUrl());
		addEventListener(Event.ADDED_TO_STAGE, onAdded);
	}

	function onAdded(_) {
		removeEventListener(Event.ADDED_TO_STAGE, onAdded);
		token.fetch();
		for (field in fields)
			if (field.record.flag("focused")) {
				field.takeFocus();
				break;
			}
		slideIn(sheet);
	}

	function paintBackground(target:Sprite, fill:Int) {
		var g = target.graphics;
		g.clear();
		g.beginFill(fill);
		g.drawRect(0, 0, areaWidth, areaHeight);
		g.endFill();
		g.lineStyle(1, form.outlineColor, 1, true);
		g.drawRect(0.5, 0.5, areaWidth - 1, areaHeight - 1);
		g.lineStyle();
	}

	function picture(name:String, x:Float, y:Float):Loader {
		var loader = new Loader();
		loader.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(_) {});
		loader.x = x;
		loader.y = y;
		loader.load(new URLRequest(name.toLowerCase()));
		return loader;
	}

	function build() {
		var tabIndex = 1;
		for (record in form.records) {
			var field:Field = null;
			switch (record.kind) {
				case "image":
					var image = record.text("image");
					if (image != "")
						sheet.addChild(picture(image, record.x, record.y));
				case "label":
					var label = Style.caption(record.text("text"), Style.recordFormat(record, form, 13), true);
					label.x = record.x;
					label.y = record.y;
					sheet.addChild(label);
				case "textinput", "textarea":
					field = new TextBox(record, form);
				case "checkbox":
					field = new CheckBox(record, form);
				case "radiobutton":
					var radio = new RadioButton(record, form);
					if (!groups.exists(radio.group))
						groups.set(radio.group, []);
					var group = groups.get(radio.group);
					// One chosen per group: a later checked record wins over an earlier one.
					if (radio.chosen)
						for (other in group)
							other.setChosen(false);
					group.push(radio);
					radio.onChoose = function(chosen) {
						for (other in groups.get(chosen.group))
							if (other != chosen)
								other.setChosen(false);
					};
					field = radio;
				case "combobox":
					field = new DropDown(record, form);
				case "list":
					field = new ListBox(record, form);
				case "submitbutton", "browsebutton":
					var button = new PushButton(record, form);
					button.onPress = button.isBrowse ? browse : submit;
					if (button.isBrowse)
						addFileLabel(record);
					field = button;
			}
			if (field != null) {
				field.setTabIndex(tabIndex++);
				fields.push(field);
				sheet.addChild(field);
			}
		}
		attachment.onChange = function() {
			if (fileLabel != null)
				fileLabel.text = attachment.name;
		};
		attachment.onProblem = function(message) say(message);
	}

	function addFileLabel(record:Record) {
		fileLabel = Style.caption("", Style.format(form.fontName, 12, form.fontColor), false);
		fileLabel.autoSize = flash.text.TextFieldAutoSize.NONE;
		fileLabel.height = 18;
		var left = record.x + record.w + 6;
		if (areaWidth - left - 4 >= 60) {
			fileLabel.x = left;
			fileLabel.y = record.y + Math.round((record.h - 18) / 2);
			fileLabel.width = areaWidth - left - 4;
		} else {
			fileLabel.x = record.x;
			fileLabel.y = record.y + record.h + 2;
			fileLabel.width = Math.max(20, areaWidth - record.x - 4);
		}
		sheet.addChild(fileLabel);
	}

	function browse() {
		if (busy)
			return;
		if (!Attachment.available()) {
			say("Files cannot be attached in this player.");
			return;
		}
		attachment.browse();
	}

	function say(message:String, sticky = false) {
		if (notice != null)
			notice.dismiss();
		notice = new Notice(message, form, areaWidth, areaHeight, sticky);
		overlay.addChild(notice);
	}

	function handlerUrl():String {
		if (form.url != "")
			return form.url;
		var dot = descriptionName.lastIndexOf(".");
		return (dot < 0 ? descriptionName : descriptionName.substr(0, dot)) + ".php";
	}

	function firstBlankRequired():TextBox {
		for (field in fields)
			if (Std.isOfType(field, TextBox)) {
				var box:TextBox = cast field;
				if (box.required && box.isBlank())
					return box;
			}
		return null;
	}

	/** The element fields in record order: one per radio group, the contact index after its box. */
	function elementEntries():Array<Entry> {
		var entries:Array<Entry> = [];
		var groupsDone = new Map<String, Bool>();
		var recipientSent = false;
		for (field in fields) {
			var record = field.record;
			switch (record.kind) {
				case "textinput", "textarea":
					entries.push({name: record.name, value: field.value(), masked: (cast field : TextBox).isPassword()});
				case "checkbox", "list":
					entries.push({name: record.name, value: field.value()});
				case "combobox":
					var box:DropDown = cast field;
					entries.push({name: record.name, value: box.value()});
					if (box.isContact && !recipientSent) {
						recipientSent = true;
						if (box.selected >= 0)
							entries.push({name: "_recipient", value: Std.string(box.selected)});
					}
				case "radiobutton":
					var radio:RadioButton = cast field;
					if (!groupsDone.exists(radio.group)) {
						groupsDone.set(radio.group, true);
						var chosen = "";
						for (member in groups.get(radio.group))
							if (member.chosen) {
								chosen = member.value();
								break;
							}
						entries.push({name: radio.group, value: chosen});
					}
				default:
			}
		}
		return entries;
	}

	function submit() {
		if (busy)
			return;
		var blank = firstBlankRequired();
		if (blank != null) {
			blank.takeFocus();
			say(form.reqMessage != "" ? form.reqMessage : DEFAULT_REQUIRED);
			return;
		}
		if (attachment.loading) {
			// The file is still being read; send as soon as it is there.
			busy = true;
			say("Sending…", true);
			var previous = attachment.onChange;
			attachment.onChange = function() {
				previous();
				if (attachment.loading)
					return;
				attachment.onChange = previous;
				busy = false;
				submit();
			};
			return;
		}
		busy = true;
		say("Sending…", true);
		token.whenReady(send);
	}

	/** The protocol's fields first: the honeypot always goes, and always empty. */
	function send(tokenValue:Null<String>) {
		var elements = elementEntries();
		var entries:Array<Entry> = [{name: "_form", value: descriptionName}];
		if (tokenValue != null)
			entries.push({name: "_token", value: tokenValue});
		entries.push({name: "_website", value: ""});
		entries = entries.concat(elements);
		for (hidden in form.hidden)
			entries.push({name: hidden.name, value: hidden.value});
		Submission.send(handlerUrl(), entries, attachment.name, attachment.data, function(outcome) {
			busy = false;
			if (notice != null)
				notice.dismiss();
			switch (outcome) {
				case Thanks:
					showThanks(elements);
				case Page(url):
					flash.Lib.getURL(new URLRequest(url), form.window != "" ? form.window : "_self");
				case Refused(message):
					say(message != "" ? message : FAILED);
				case Failed:
					say(FAILED);
			}
		});
	}

	function showThanks(elements:Array<Entry>) {
		for (field in fields)
			if (Std.isOfType(field, DropDown))
				(cast field : DropDown).close();
		var text = form.thankYouMessage != "" ? form.thankYouMessage : "Thank you! Your form has been sent.";
		if (form.includeResults) {
			var lines = [];
			for (entry in elements) {
				if (entry.name == "_recipient")
					continue;
				var shown = entry.masked == true ? [for (i in 0...entry.value.length) "*"].join("") : entry.value;
				// Continuation lines are indented, as in the results mail.
				lines.push(entry.name + ": " + shown.split("\r\n").join("\n  "));
			}
			for (field in fields)
				if (Std.isOfType(field, PushButton) && (cast field : PushButton).isBrowse && attachment.name != "")
					lines.push(field.record.name + ": " + attachment.name);
			text += "\n\n" + lines.join("\n");
		}
		var panel = new Sprite();
		paintBackground(panel, form.bkColor2);
		panel.scrollRect = new Rectangle(0, 0, areaWidth, areaHeight);
		var message = new TextField();
		message.defaultTextFormat = Style.format(form.fontName, 14, form.fontColor2);
		message.multiline = true;
		message.wordWrap = true;
		message.selectable = true;
		message.x = 16;
		message.y = 16;
		message.width = Math.max(20, areaWidth - 32);
		message.height = Math.max(20, areaHeight - 32);
		message.text = text;
		panel.addChild(message);
		sheet.visible = false;
		addChildAt(panel, getChildIndex(overlay));
		if (stage != null)
			stage.focus = null;
		slideIn(panel);
	}

	/** The entry transition: 1 from the top, 2 from the right, 3 from the bottom, 4 from the left. */
	function slideIn(target:Sprite) {
		var fromX = 0.0;
		var fromY = 0.0;
		switch (form.transition) {
			case 1:
				fromY = -areaHeight;
			case 2:
				fromX = areaWidth;
			case 3:
				fromY = areaHeight;
			case 4:
				fromX = -areaWidth;
			default:
				return;
		}
		var frame = 0;
		target.mouseChildren = false;
		target.x = fromX;
		target.y = fromY;
		target.addEventListener(Event.ENTER_FRAME, function step(_) {
			frame++;
			var t = frame / SLIDE_FRAMES;
			var ease = 1 - (1 - t) * (1 - t) * (1 - t);
			target.x = Math.round(fromX * (1 - ease));
			target.y = Math.round(fromY * (1 - ease));
			if (frame >= SLIDE_FRAMES) {
				target.x = 0;
				target.y = 0;
				target.mouseChildren = true;
				target.removeEventListener(Event.ENTER_FRAME, step);
			}
		});
	}
}
