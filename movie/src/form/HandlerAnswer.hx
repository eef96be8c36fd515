package form;

enum Outcome {
	Thanks;
	Page(url:String);
	Refused(message:String);
	Failed;
}

/** What the handler gives for the token to post back; the delay and lifetime in seconds. */
typedef TokenGrant = {value:String, delaySeconds:Int, lifetimeSeconds:Int};

/** The form handler's urlencoded answers: to a submission, and to the question for a token. */
class HandlerAnswer {
	/** The keys and values of an urlencoded answer, the first of each key; null when it cannot be read. */
	public static function fields(body:Null<String>):Map<String, String> {
		var answer = new Map<String, String>();
		if (body == null)
			return null;
		for (pair in StringTools.trim(body).split("&")) {
			if (pair == "")
				continue;
			var cut = pair.indexOf("=");
			var key = cut < 0 ? pair : pair.substr(0, cut);
			var value = cut < 0 ? "" : pair.substr(cut + 1);
			try {
				key = StringTools.urlDecode(key);
				value = StringTools.urlDecode(value);
			} catch (e:Dynamic) {
				return null;
			}
			if (!answer.exists(key))
				answer.set(key, value);
		}
		return answer;
	}

	/** The answer to a submission; anything without a result is a failure. */
	public static function outcome(body:Null<String>):Outcome {
		var answer = fields(body);
		if (answer == null)
			return Failed;
		return switch (answer.get("result")) {
			case "ok":
				var page = answer.get("page");
				page != null && page != "" ? Page(page) : Thanks;
			case "error":
				var message = answer.get("message");
				Refused(message == null ? "" : message);
			default:
				Failed;
		}
	}

	/** The token with its delay and lifetime; null when the handler gives none or only part of it. */
	public static function token(body:Null<String>):Null<TokenGrant> {
		var answer = fields(body);
		if (answer == null)
			return null;
		var value = answer.get("token");
		var delay = Std.parseInt(answer.get("delay"));
		var lifetime = Std.parseInt(answer.get("ttl"));
		if (value == null || value == "" || delay == null || lifetime == null)
			return null;
		return {value: value, delaySeconds: delay, lifetimeSeconds: lifetime};
	}
}
