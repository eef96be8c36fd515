package form;

import flash.display.InteractiveObject;
import flash.events.Event;
import flash.events.FocusEvent;
import flash.events.MouseEvent;
import flash.text.TextField;

/** A text input (one line) or a text area (several lines). */
class TextBox extends Field {
	/** The handler refuses longer values. */
	public static inline var MAX_CHARS = 10000;

	public var input(default, null):TextField;
	public var required(default, null):Bool;

	var areaMode:Bool;
	var background:Int;
	var pointed = false;

	public function new(record:Record, form:Description) {
		super(record, form);
		areaMode = record.kind == "textarea";
		required = record.flag("required");
		background = record.colour("bkcolor", 0xFFFFFF);
		// The designer writes no size for a text input; the box height decides it.
		var size = areaMode ? record.int("fontsize", 16) : (record.h >= 20 ? 12 : 10);
		input = Style.input(Style.recordFormat(record, form, size));
		input.multiline = areaMode;
		input.wordWrap = areaMode && record.flag("wordwrap");
		input.displayAsPassword = record.flag("password");
		var limit = record.int("maxchars", 0);
		input.maxChars = limit > 0 && limit < MAX_CHARS ? limit : MAX_CHARS;
		input.text = record.text("initvalue");
		input.x = 2;
		input.width = Math.max(4, record.w - 4);
		if (areaMode) {
			input.y = 2;
			input.height = Math.max(4, record.h - 4);
		} else {
			var lineHeight = size + 6;
			input.height = Math.min(lineHeight, Math.max(4, record.h - 2));
			input.y = Math.max(1, Math.floor((record.h - input.height) / 2));
		}
		addChild(input);
		wireFocus();
		caretAtEndWhenTabbedInto();
		redraw();
	}

	/**
		Entered by the keyboard, the box puts the caret after its text, ready to go on typing; a
		click leaves the caret where it pointed. Whether the press comes before or after the
		focus, both are known by the next frame.
	**/
	function caretAtEndWhenTabbedInto() {
		input.addEventListener(MouseEvent.MOUSE_DOWN, function(_) pointed = true);
		input.addEventListener(FocusEvent.FOCUS_IN, function(_) {
			input.addEventListener(Event.ENTER_FRAME, function settle(_) {
				input.removeEventListener(Event.ENTER_FRAME, settle);
				if (!pointed)
					input.setSelection(input.length, input.length);
				pointed = false;
			});
		});
		input.addEventListener(FocusEvent.FOCUS_OUT, function(_) pointed = false);
	}

	override public function focusTarget():InteractiveObject {
		return input;
	}

	override public function redraw() {
		Style.sunkenBox(graphics, record.w, record.h, hasFocus ? form.themeColor : background);
	}

	/** Line breaks travel as CR LF, as browsers send them. */
	override public function value():String {
		var text = input.text.split("\r\n").join("\n").split("\r").join("\n");
		return text.split("\n").join("\r\n");
	}

	public function isPassword():Bool {
		return input.displayAsPassword;
	}

	public function isBlank():Bool {
		return StringTools.trim(input.text) == "";
	}
}
