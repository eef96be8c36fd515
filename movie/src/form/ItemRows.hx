package form;

import flash.display.Sprite;
import flash.text.TextField;
import flash.text.TextFormat;

/** Rows of item texts with a chosen row, a row under the pointer and a scroll bar when needed. */
class ItemRows extends Sprite {
	public static inline var BAR = 12;

	public var items(default, null):Array<String>;
	public var first(default, null):Int = 0;
	public var selected:Int = -1;
	public var hover:Int = -1;
	public var rowHeight(default, null):Int;
	public var visibleRows(default, null):Int;
	public var background:Int;

	var areaWidth:Float;
	var rows:Array<TextField> = [];
	var format:TextFormat;
	var hoverColour:Int;

	public function new(items:Array<String>, areaWidth:Float, visibleRows:Int, rowHeight:Int, format:TextFormat, background:Int, hoverColour:Int) {
		super();
		this.items = items;
		this.areaWidth = areaWidth;
		this.visibleRows = visibleRows < 1 ? 1 : visibleRows;
		this.rowHeight = rowHeight;
		this.format = format;
		this.background = background;
		this.hoverColour = hoverColour;
		mouseChildren = false;
		for (i in 0...this.visibleRows) {
			var row = Style.caption("", format);
			row.autoSize = flash.text.TextFieldAutoSize.NONE;
			row.x = 2;
			row.y = i * rowHeight + Math.floor((rowHeight - (format.size + 5)) / 2);
			row.width = Math.max(4, textWidth() - 4);
			row.height = format.size + 6;
			addChild(row);
			rows.push(row);
		}
		render();
	}

	public function needsBar():Bool {
		return items.length > visibleRows;
	}

	function textWidth():Float {
		return needsBar() ? areaWidth - BAR : areaWidth;
	}

	public function areaHeight():Float {
		return visibleRows * rowHeight;
	}

	/** The item under a local point, or -1; the scroll bar answers -2. */
	public function indexAt(localX:Float, localY:Float):Int {
		if (localY < 0 || localY >= areaHeight() || localX < 0 || localX >= areaWidth)
			return -1;
		if (needsBar() && localX >= textWidth())
			return -2;
		var index = first + Std.int(localY / rowHeight);
		return index < items.length ? index : -1;
	}

	/** A click on the scroll bar pages towards the click. */
	public function pageAt(localY:Float) {
		var thumbTop = thumbPosition();
		if (localY < thumbTop)
			scrollBy(-visibleRows);
		else if (localY > thumbTop + thumbLength())
			scrollBy(visibleRows);
	}

	public function scrollBy(rowsToMove:Int) {
		var last = items.length - visibleRows;
		var target = first + rowsToMove;
		if (target > last)
			target = last;
		if (target < 0)
			target = 0;
		if (target != first) {
			first = target;
			render();
		}
	}

	public function ensureVisible(index:Int) {
		if (index < 0)
			return;
		if (index < first)
			scrollBy(index - first);
		else if (index >= first + visibleRows)
			scrollBy(index - first - visibleRows + 1);
	}

	function thumbLength():Float {
		return Math.max(8, areaHeight() * visibleRows / items.length);
	}

	function thumbPosition():Float {
		var travel = areaHeight() - thumbLength();
		var last = items.length - visibleRows;
		return last <= 0 ? 0 : travel * first / last;
	}

	public function render() {
		var g = graphics;
		g.clear();
		g.beginFill(background);
		g.drawRect(0, 0, areaWidth, areaHeight());
		g.endFill();
		var width = textWidth();
		for (i in 0...visibleRows) {
			var index = first + i;
			var row = rows[i];
			row.width = Math.max(4, width - 4);
			if (index >= items.length) {
				row.text = "";
				continue;
			}
			var colour:Null<Int> = null;
			if (index == selected) {
				g.beginFill(Style.SELECTION);
				g.drawRect(0, i * rowHeight, width, rowHeight);
				g.endFill();
				colour = Style.SELECTION_TEXT;
			} else if (index == hover) {
				g.beginFill(hoverColour);
				g.drawRect(0, i * rowHeight, width, rowHeight);
				g.endFill();
			}
			var own = new TextFormat();
			own.color = colour != null ? colour : format.color;
			row.text = items[index];
			row.setTextFormat(own);
		}
		if (needsBar()) {
			g.beginFill(0xEEEEEE);
			g.drawRect(width, 0, BAR, areaHeight());
			g.endFill();
			g.beginFill(0xBBBBBB);
			g.drawRect(width + 2, thumbPosition() + 1, BAR - 4, thumbLength() - 2);
			g.endFill();
		}
	}
}
