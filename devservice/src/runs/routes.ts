import { HttpError } from "../http/errors.js";
import { json } from "../http/reply.js";
import type { Ctx, Router } from "../http/router.js";
import type { Account } from "../state/types.js";
import { RunExecution } from "./engine.js";
import { wireEvent } from "./wire.js";

function ownRun(ctx: Ctx, account: Account): RunExecution {
  const run = ctx.state.runs.get(ctx.params.run ?? "");
  if (!(run instanceof RunExecution) || run.userId !== account.user.id) throw new HttpError(404, "运行不存在");
  return run;
}

export function registerRunRoutes(router: Router): void {
  router.user("GET", "/api/runs/:run", (ctx, account) => json(structuredClone(ownRun(ctx, account).run)));

  router.user("GET", "/api/runs/:run/events", (ctx, account) => {
    const run = ownRun(ctx, account);
    const raw = ctx.query.get("after") ?? "0";
    if (!/^\d+$/.test(raw)) {
      throw new HttpError(422, [{ loc: ["query", "after"], msg: "after 必须是不小于 0 的整数", type: "int_parsing" }]);
    }
    const after = Number(raw);
    const events = run.events.map((e) => wireEvent(e, run.script)).filter((e) => (e.seq as number) > after);
    return json(structuredClone(events));
  });

  router.user("POST", "/api/runs/:run/cancel", (ctx, account) => {
    const run = ownRun(ctx, account);
    run.cancel();
    return json(structuredClone(run.run));
  });
}
