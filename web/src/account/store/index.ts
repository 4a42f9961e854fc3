export { AccountRuntime, createAccountRuntime, initialAccountSnapshot } from "./accountRuntime";
export { AccountRuntimeActionError } from "./accountRuntimeActionError";
export { mergeRechargeOrder, orderHasExpired, resolveCheckoutStatus } from "./rechargeStatus";
export type * from "./accountTypes";
