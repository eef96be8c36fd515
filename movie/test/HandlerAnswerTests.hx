import form.HandlerAnswer;

/** The handler's answers to a submission and to the question for a token. */
class HandlerAnswerTests {
	public static function run(checks:Checks) {
		fields(checks);
		outcomes(checks);
		tokens(checks);
	}

	static function sorted(answer:Map<String, String>):Null<Array<String>> {
		if (answer == null)
			return null;
		var pairs = [for (key => value in answer) key + "=" + value];
		pairs.sort(Reflect.compare);
		return pairs;
	}

	static function fields(checks:Checks) {
		var cases:Array<{what:String, body:Null<String>, fields:Null<Array<String>>}> = [
			{what: "escapes and plus signs", body: "message=Two+words%21&page=http%3A%2F%2Fexample.org%2F%C3%A9", fields: ["message=Two words!", "page=http://example.org/é"]},
			{what: "the first of a repeated key", body: "result=ok&result=error", fields: ["result=ok"]},
			{what: "a key without a value", body: "result&x=", fields: ["result=", "x="]},
			{what: "line ends around and empty pairs", body: "\r\n&&result=ok&\r\n", fields: ["result=ok"]},
			{what: "an equals sign in a value", body: "token=a=b", fields: ["token=a=b"]},
			{what: "an empty answer", body: "", fields: []},
			{what: "no answer", body: null, fields: null},
			{what: "an escape that is no character", body: "result=ok&message=%FF", fields: null},
		];
		for (c in cases)
			checks.equal("answer fields: " + c.what, sorted(HandlerAnswer.fields(c.body)), c.fields);
	}

	static function outcomes(checks:Checks) {
		var cases:Array<{what:String, body:Null<String>, outcome:Outcome}> = [
			{what: "accepted", body: "result=ok", outcome: Thanks},
			{what: "accepted with an empty page", body: "result=ok&page=", outcome: Thanks},
			{what: "accepted with a page", body: "result=ok&page=thanks.html%3Fa%3D1", outcome: Page("thanks.html?a=1")},
			{what: "refused with a message", body: "result=error&message=Please+fill+in+Name", outcome: Refused("Please fill in Name")},
			{what: "refused without a message", body: "result=error", outcome: Refused("")},
			{what: "the first result counts", body: "result=ok&result=error", outcome: Thanks},
			{what: "a result in capitals", body: "result=OK", outcome: Failed},
			{what: "no result", body: "page=thanks.html", outcome: Failed},
			{what: "a web page instead", body: "<html><body>Internal Server Error</body></html>", outcome: Failed},
			{what: "an empty answer", body: "", outcome: Failed},
			{what: "no answer", body: null, outcome: Failed},
			{what: "an answer that cannot be decoded", body: "result=ok&page=%FF", outcome: Failed},
		];
		for (c in cases)
			checks.equal("outcome: " + c.what, HandlerAnswer.outcome(c.body), c.outcome);
	}

	static function tokens(checks:Checks) {
		var cases:Array<{what:String, body:Null<String>, token:Null<TokenGrant>}> = [
			{what: "a token", body: "token=1700000000.ab%2Bcd&delay=3&ttl=7200", token: {value: "1700000000.ab+cd", delaySeconds: 3, lifetimeSeconds: 7200}},
			{what: "no delay", body: "token=t&delay=0&ttl=60", token: {value: "t", delaySeconds: 0, lifetimeSeconds: 60}},
			{what: "a handler without tokens", body: "result=error&message=Unknown+form", token: null},
			{what: "an empty token", body: "token=&delay=3&ttl=7200", token: null},
			{what: "no delay given", body: "token=t&ttl=7200", token: null},
			{what: "no lifetime given", body: "token=t&delay=3", token: null},
			{what: "a delay that is no number", body: "token=t&delay=soon&ttl=7200", token: null},
			{what: "no answer", body: null, token: null},
		];
		for (c in cases) {
			var grant = HandlerAnswer.token(c.body);
			var shown = grant == null ? null : [grant.value, Std.string(grant.delaySeconds), Std.string(grant.lifetimeSeconds)];
			var expected = c.token == null ? null : [c.token.value, Std.string(c.token.delaySeconds), Std.string(c.token.lifetimeSeconds)];
			checks.equal("token: " + c.what, shown, expected);
		}
	}
}
