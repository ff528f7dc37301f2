#pragma once

#include <string>

namespace qf {

// The store product of a completed store purchase, as the store reported it.
class IapProduct {
  public:
    IapProduct(std::string storeId, std::string transactionId)
        : _storeId(std::move(storeId)), _transactionId(std::move(transactionId)) {}

    const std::string& StoreId() const { return _storeId; }
    const std::string& TransactionId() const { return _transactionId; }

  private:
    std::string _storeId;
    std::string _transactionId;
};

}  // namespace qf
