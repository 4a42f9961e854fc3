import { runChecks as check } from "./fieldChecks";
import type { ToolCall } from "./records";

export function parseToolCall(value: unknown, path = "tool_call"): ToolCall {
  const call = check.object(value, path);
  return {
    tool_call_id: check.nonEmptyText(call.tool_call_id, `${path}.tool_call_id`),
    tool_name: check.nonEmptyText(call.tool_name, `${path}.tool_name`),
    label: check.nonEmptyText(call.label, `${path}.label`),
  };
}
