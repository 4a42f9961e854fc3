export { createAuthSession } from "./authSession";
export { createTokenStore, type TokenStore } from "./tokenStore";
export { credentialFailure, desktopCredentials, type CredentialPort } from "./desktopCredentials";
export { describeCredentialError } from "./describeCredentialError";
export { LoginScreen } from "./LoginScreen";
export type * from "./sessionTypes";
